// Every screen of the game's screens collection, shown in turn over the first level through the
// real scenes and frame loop, on the displays the game meets: phones of two shapes, a tall one
// with a notch, and a landscape window. Whatever the UI shows at rest is checked: no two panels
// overlap, every panel stays inside the safe area, the parts of a panel keep apart, and the coin
// counter stands in one place on every screen, so a cross-fade shows one counter.
// A panel is the outermost object of a visible canvas that draws something; a full-display
// backdrop is not a panel, and one moved wholly off the display is not shown.

#include "core/EcsStartup.h"
#include "currency/WalletUI.h"
#include "frame/RegisterAllTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "support/GameFixture.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "ui/ScreenComponents.h"
#include "ui/ScreensCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

using platform::scene::GameObject;
using platform::ui::Rect;
namespace uic = platform::ui::components;

// Half a pixel: layouts land on fractions of pixels, and panels that share an edge do not overlap.
constexpr float Slack = 0.5f;

struct Panel {
    std::string Path;
    Rect Area;
    bool HoldsCoins = false;
    bool OfTheLevel = false; ///< on a canvas of the level's scene (its HUD), not the game scene's
    std::vector<std::pair<std::string, Rect>> Parts;
};

std::string PathOf(const GameObject& o) {
    std::string path = o.GetName();
    for (auto* t = o.GetTransform().TryGetParent(); t; t = t->TryGetParent())
        path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[x " << r.X << ".." << r.X + r.Width << ", y " << r.Y << ".." << r.Y + r.Height << "]";
    return s.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X) > Slack &&
           std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y) > Slack;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.X >= outer.X - Slack && inner.Y >= outer.Y - Slack &&
           inner.X + inner.Width <= outer.X + outer.Width + Slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + Slack;
}

bool Draws(const GameObject& o) {
    if (o.TryGetComponent<uic::RectTransform>() == nullptr) return false;
    if (auto* image = o.TryGetComponent<uic::Image>(); image && image->IsEnabled() && image->Color.A > 0.0f)
        return true;
    if (auto* text = o.TryGetComponent<uic::Text>(); text && text->IsEnabled() && !text->Value.empty())
        return true;
    auto* slider = o.TryGetComponent<uic::Slider>();
    return slider && slider->IsEnabled();
}

const Rect& RectOf(const GameObject& o) {
    return o.TryGetComponent<uic::RectTransform>()->GetScreenRect();
}

template <class T>
bool Holds(const GameObject& o) {
    if (o.TryGetComponent<T>()) return true;
    for (auto* child : o.GetTransform().GetChildren())
        if (Holds<T>(child->GetGameObject())) return true;
    return false;
}

// The outermost drawing objects under `o` (active ones, not inside a nested canvas).
void CollectDrawn(const GameObject& o, std::vector<const GameObject*>& out) {
    for (auto* child : o.GetTransform().GetChildren()) {
        const GameObject& c = child->GetGameObject();
        if (!c.IsActiveSelf() || c.TryGetComponent<uic::Canvas>()) continue;
        if (Draws(c))
            out.push_back(&c);
        else
            CollectDrawn(c, out);
    }
}

// Whether a backdrop of this canvas (not of a nested one) dims the whole display.
bool Covers(const GameObject& o, const Rect& display) {
    for (auto* child : o.GetTransform().GetChildren()) {
        const GameObject& c = child->GetGameObject();
        if (!c.IsActiveSelf() || c.TryGetComponent<uic::Canvas>()) continue;
        auto* image = c.TryGetComponent<uic::Image>();
        if (image && image->IsEnabled() && image->Color.A >= 0.5f &&
            c.TryGetComponent<uic::RectTransform>() && Inside(display, RectOf(c)))
            return true;
        if (Covers(c, display)) return true;
    }
    return false;
}

void CollectCanvases(const GameObject& o, std::vector<const uic::Canvas*>& out) {
    if (!o.IsActiveSelf()) return;
    if (auto* canvas = o.TryGetComponent<uic::Canvas>(); canvas && canvas->IsEnabled()) out.push_back(canvas);
    for (auto* child : o.GetTransform().GetChildren())
        CollectCanvases(child->GetGameObject(), out);
}

// The panels the display shows now; `gameScene` holds the screens.
std::vector<Panel> VisiblePanels(platform::scene::SceneManager& scenes,
                                 const platform::scene::Scene& gameScene, const Rect& display, bool overlay) {
    std::vector<const uic::Canvas*> canvases;
    for (auto* root : scenes.GetKeptScene().GetRootObjects())
        CollectCanvases(*root, canvases);
    for (auto* scene : scenes.GetLoadedScenes())
        for (auto* root : scene->GetRootObjects())
            CollectCanvases(*root, canvases);
    // A screen of an overlay layer (the pause screen) dims the whole display with a backdrop: what
    // lies on the canvases beneath it is behind glass, not beside it, so only what is above is laid
    // out together. A main-layer screen's backdrop is lighter and the level's HUD reads through it.
    int coverOrder = std::numeric_limits<int>::min();
    for (const uic::Canvas* canvas : canvases)
        if (overlay && canvas->GetEffectiveAlpha() > 0.0f && Covers(canvas->GetGameObject(), display))
            coverOrder = std::max(coverOrder, canvas->SortOrder);
    std::vector<Panel> panels;
    for (const uic::Canvas* canvas : canvases) {
        if (canvas->GetEffectiveAlpha() <= 0.0f || canvas->SortOrder < coverOrder) continue;
        std::vector<const GameObject*> drawn;
        CollectDrawn(canvas->GetGameObject(), drawn);
        for (const GameObject* o : drawn) {
            const Rect& area = RectOf(*o);
            if (Inside(display, area) || !Overlap(area, display)) continue; // a backdrop, or not shown
            Panel p{PathOf(*o), area, Holds<currency::WalletUI>(*o), &o->GetScene() != &gameScene, {}};
            std::vector<const GameObject*> parts;
            CollectDrawn(*o, parts);
            for (const GameObject* part : parts)
                p.Parts.emplace_back(part->GetName(), RectOf(*part));
            panels.push_back(std::move(p));
        }
    }
    return panels;
}

struct DisplayCase {
    const char* Window;
    const char* SafeArea; // "" for the whole display
    Rect Safe;
};

TEST(HudLayout, NoPanelOverlapsAnotherOrLeavesTheSafeAreaOnAnyScreen) {
    const DisplayCase displays[] = {
        {"720x1280", "", {0, 0, 720, 1280}},
        {"1080x1920", "", {0, 0, 1080, 1920}},
        {"1440x3200", "0,0,1440,3050", {0, 0, 1440, 3050}},
        {"1920x1080", "", {0, 0, 1920, 1080}},
    };
    for (const DisplayCase& d : displays) {
        SCOPED_TRACE(std::string(d.Window) + " safe " + Describe(d.Safe));
        support::MemoryPrefs prefs;
        support::TraceCapture trace;
        support::HeadlessEngine engine{{.RegisterTypes = game::RegisterAllTypes}};
        auto& e = engine.GetEngine();
        support::GameFrameOptions frame;
        frame.Window = d.Window;
        frame.SafeArea = d.SafeArea;
        frame.WorldPointer = false;
        support::AddGameFrame(e, frame);
        engine.Start(0);
        // The first level is in and the tap-to-start screen is up.
        for (int i = 0; i < 240 && trace.Events("screen").empty(); ++i)
            engine.Step();
        ASSERT_FALSE(trace.Events("screen").empty()) << "no screen came up";
        GameObject* host = engine.TryFind("EcsStartup");
        ASSERT_NE(host, nullptr);
        ecs::World* world = host->TryGetComponent<core::EcsStartup>()->TryGetWorld();
        ASSERT_NE(world, nullptr);

        const auto& collection = e.GetAssets().LoadConfig<ui::ScreensCollection>("screens/Screens.json");
        const Rect display{0, 0,
                           static_cast<float>(e.TryGetSubsystem<uic::UiSystem>()->GetDisplay().GetWidth()),
                           static_cast<float>(e.TryGetSubsystem<uic::UiSystem>()->GetDisplay().GetHeight())};
        std::vector<std::pair<int, Rect>> coins; // (screen, the coin counter's place)
        for (const ui::ScreenCollectionLayer& layer : collection.Layers) {
            for (const ui::ScreenIDEntry& entry : layer.Screens) {
                SCOPED_TRACE("layer " + std::to_string(layer.LayerID) + " screen " +
                             std::to_string(entry.ID));
                world->Set(world->CreateEntity(), ui::ShowScreenTag{layer.LayerID, entry.ID});
                engine.Step(90); // every show and hide chain has ended
                ASSERT_FALSE(e.TryGetFatalError()) << e.TryGetFatalError()->ToString();
                const std::vector<Panel> panels =
                    VisiblePanels(e.GetScenes(), host->GetScene(), display, layer.LayerID != 0);
                if (layer.LayerID == 0) {
                    EXPECT_TRUE(std::any_of(panels.begin(), panels.end(), [](const Panel& p) {
                        return p.OfTheLevel;
                    })) << "the level's HUD (its enemy counter) is not on the display";
                }
                for (std::size_t a = 0; a < panels.size(); ++a) {
                    const Panel& p = panels[a];
                    EXPECT_TRUE(Inside(p.Area, d.Safe))
                        << p.Path << " " << Describe(p.Area) << " leaves the safe area";
                    for (std::size_t b = a + 1; b < panels.size(); ++b)
                        EXPECT_FALSE(Overlap(p.Area, panels[b].Area))
                            << p.Path << " " << Describe(p.Area) << " overlaps " << panels[b].Path << " "
                            << Describe(panels[b].Area);
                    for (std::size_t i = 0; i < p.Parts.size(); ++i)
                        for (std::size_t j = i + 1; j < p.Parts.size(); ++j)
                            EXPECT_FALSE(Overlap(p.Parts[i].second, p.Parts[j].second))
                                << "in " << p.Path << ", " << p.Parts[i].first << " "
                                << Describe(p.Parts[i].second) << " covers " << p.Parts[j].first << " "
                                << Describe(p.Parts[j].second);
                    if (p.HoldsCoins) coins.emplace_back(entry.ID, p.Area);
                }
            }
        }
        ASSERT_FALSE(coins.empty()) << "no screen shows the coins";
        for (const auto& [screen, area] : coins)
            EXPECT_EQ(area, coins.front().second)
                << "the coins of screen " << screen << " " << Describe(area) << " are not where screen "
                << coins.front().first << " has them " << Describe(coins.front().second);
    }
}

const GameObject* TryFindBelow(const GameObject& o, std::string_view name) {
    for (auto* child : o.GetTransform().GetChildren()) {
        const GameObject& c = child->GetGameObject();
        if (c.GetName() == name) return &c;
        if (const GameObject* found = TryFindBelow(c, name)) return found;
    }
    return nullptr;
}

// The loading bar is gone before the tap-to-start screen reads clearly: the two never share the
// display while a player could already tap.
TEST(HudLayout, TheLoadingBarHasLeftBeforeTapToStartIsHalfFadedIn) {
    support::MemoryPrefs prefs;
    support::HeadlessEngine engine{{.RegisterTypes = game::RegisterAllTypes}};
    auto& e = engine.GetEngine();
    support::GameFrameOptions frame;
    frame.Window = "720x1280";
    frame.WorldPointer = false;
    support::AddGameFrame(e, frame);
    engine.Start(0);
    const Rect display{0, 0, 720, 1280};
    const uic::Canvas* tapToStart = nullptr;
    for (int i = 0; i < 240; ++i) {
        engine.Step();
        if (!tapToStart)
            if (GameObject* ui = engine.TryFind("UI"))
                if (const GameObject* screen = TryFindBelow(*ui, "TapToStartScreen(Clone)"))
                    tapToStart = screen->TryGetComponent<uic::Canvas>();
        if (tapToStart && tapToStart->GetEffectiveAlpha() >= 0.5f) break;
    }
    ASSERT_TRUE(tapToStart && tapToStart->GetEffectiveAlpha() >= 0.5f) << "tap to start never faded in";
    GameObject* host = engine.TryFind("EcsStartup");
    ASSERT_NE(host, nullptr);
    for (const Panel& p : VisiblePanels(e.GetScenes(), host->GetScene(), display, false))
        EXPECT_EQ(p.Path.find("LoadingView"), std::string::npos)
            << p.Path << " " << Describe(p.Area) << " is still on the display";
}

} // namespace

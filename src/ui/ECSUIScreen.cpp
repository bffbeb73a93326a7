#include "ui/ECSUIScreen.h"

#include "platform/app/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/trace/Trace.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "ui/ScreenComponents.h"

#include <algorithm>
#include <cmath>

namespace ui {

using platform::scene::GameObject;
using platform::scene::Ref;

namespace {

// The screen's buttons: objects with a component that takes taps itself (a Button, a toggle),
// parents first; inactive ones too when asked.
void CollectButtons(const GameObject& o, bool includeInactive, std::vector<const GameObject*>& out) {
    if (!includeInactive && !o.IsActiveSelf()) return;
    for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
        if (o.GetComponentAt(i).HandlesPointerEvents()) {
            out.push_back(&o);
            break;
        }
    }
    for (const platform::scene::Transform* child : o.GetTransform().GetChildren())
        CollectButtons(child->GetGameObject(), includeInactive, out);
}

} // namespace

ECSUIScreen& ECSUIScreen::Init(ecs::World& world, ecs::Entity entity, int id, int layer) {
    InitChain(_showSwitchersChain);
    InitChain(_hideSwitchersChain);
    _world = ecs::WorldRef(&world);
    ID = id;
    Layer = layer;
    if (auto* rect = TryGetComponent<platform::ui::components::RectTransform>()) {
        // Fill the parent; the offsets stay as authored.
        rect->Layout.AnchorMin = {0.0f, 0.0f};
        rect->Layout.AnchorMax = {1.0f, 1.0f};
        rect->Layout.Pivot = {0.5f, 0.5f};
    }
    for (const Ref<AUIEntity>& extension : _extensions) {
        if (AUIEntity* e = extension.TryGet()) e->Init(world, entity);
    }
    return *this;
}

void ECSUIScreen::Show() {
    Enable();
    _onShow.Invoke();
}

void ECSUIScreen::Hide() {
    _onHide.Invoke();
    Disable();
}

void ECSUIScreen::Enable() {
    UnlockSwithcer(true);
    if (_showSwitchersChain.empty()) {
        GetGameObject().SetActive(true);
        OnShowChainDone();
        return;
    }
    if (AScreenSwitcher* first = _showSwitchersChain.front().TryGet()) first->Show(0);
}

void ECSUIScreen::Disable() {
    UnlockSwithcer(true);
    // Without a hide chain the show chain's first switcher undoes its own step; handing on
    // always looks in the hide chain, so nothing more runs.
    const SwitcherChain& chain = _hideSwitchersChain.empty() ? _showSwitchersChain : _hideSwitchersChain;
    if (chain.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (AScreenSwitcher* first = chain.front().TryGet()) first->Hide(0);
}

std::optional<TapLeak> ECSUIScreen::FindTapLeak() const {
    // The buttons taps can reach: those of a canvas with a raycaster, or of the canvas the screen
    // is made under when its own file has none.
    std::vector<const GameObject*> open;
    CollectButtons(GetGameObject(), true, open);
    std::erase_if(open, [](const GameObject* b) {
        const auto* canvas = AScreenSwitcher::FindCanvasOf(*b);
        return canvas && !canvas->TryGetComponent<platform::ui::components::GraphicRaycaster>();
    });
    const bool hideChain = !_hideSwitchersChain.empty();
    const SwitcherChain& chain = hideChain ? _hideSwitchersChain : _showSwitchersChain;
    // With both chains empty, hiding deactivates the screen's object.
    if (open.empty() || chain.empty()) return std::nullopt;
    const std::string fix = "; switch pointer input off first (a RaycasterSwitcher first in the hide chain)";
    auto button = [&] { return "button \"" + open.front()->GetName() + "\""; };
    // Without a hide chain only the show chain's first switcher is hidden.
    const std::size_t steps = hideChain ? chain.size() : 1;
    for (std::size_t i = 0; i < steps; ++i) {
        const AScreenSwitcher* s = chain[i].TryGet();
        if (!s) break; // handing on stops at a missing switcher
        std::erase_if(open, [&](const GameObject* b) { return s->StopsTapsWhenHiding(*b); });
        if (open.empty()) return std::nullopt;
        if (hideChain && !s->HandsOnAtOnceWhenHiding())
            return TapLeak{"/_hideSwitchersChain/" + std::to_string(i),
                           button() + " still takes taps while this " + std::string(s->GetTypeName()) +
                               " hides the screen" + fix};
    }
    return TapLeak{"/_hideSwitchersChain", button() + " still takes taps once the screen is hidden" + fix};
}

void ECSUIScreen::OnShowChainDone() {
    platform::Trace& trace = platform::Trace::Get();
    if (!trace.IsOpen() || !_world.TryGet()) return;
    // A slide or a new screen moved things since the frame's layout: place them as drawn now.
    if (auto* ui = GetEngine().TryGetSubsystem<platform::ui::components::UiSystem>()) ui->Layout();
    nlohmann::json buttons = nlohmann::json::array();
    std::vector<const GameObject*> found;
    CollectButtons(GetGameObject(), false, found);
    for (const GameObject* o : found) {
        std::vector<platform::ui::components::Text*> labels;
        o->GetComponentsInChildren(labels);
        const auto* rect = o->TryGetComponent<platform::ui::components::RectTransform>();
        const glm::vec2 centre = rect ? rect->GetScreenRect().GetCenter() : glm::vec2(0.0f);
        buttons.push_back({{"name", o->GetName()},
                           {"text", labels.empty() ? std::string() : labels.front()->Value},
                           {"x", std::lround(centre.x)},
                           {"y", std::lround(centre.y)}});
    }
    trace.Emit("screen", {{"op", "shown"}, {"layer", Layer}, {"id", ID}, {"buttons", std::move(buttons)}});
}

void ECSUIScreen::ShowSelf() {
    ecs::World* world = TryGetWorld();
    if (!world) return;
    world->Set(world->CreateEntity(), ShowScreenTag{Layer, ID});
}

void ECSUIScreen::InitChain(SwitcherChain& chain) {
    for (const Ref<AScreenSwitcher>& s : chain) {
        if (AScreenSwitcher* switcher = s.TryGet()) switcher->Init(*this);
    }
}

AScreenSwitcher* ECSUIScreen::Next(const SwitcherChain& chain, int current) const {
    const std::size_t next = static_cast<std::size_t>(current + 1);
    if (current + 1 < 0 || next >= chain.size()) return nullptr;
    return chain[next].TryGet();
}

void ECSUIScreen::LockSwithcer(AScreenSwitcher& switcher) {
    if (AScreenSwitcher* held = _lock.TryGet()) held->StopChain();
    _lock = Ref<AScreenSwitcher>(&switcher);
}

void ECSUIScreen::UnlockSwithcer(bool checkLock) {
    if (checkLock) {
        if (AScreenSwitcher* held = _lock.TryGet()) held->StopChain();
    }
    _lock = {};
}

void ECSUIScreen::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("Layer", Layer);
    v.Field("_extensions", _extensions);
    v.Field("_showSwitchersChain", _showSwitchersChain);
    v.Field("_hideSwitchersChain", _hideSwitchersChain);
    v.Field("_onShow", _onShow);
    v.Field("_onHide", _onHide);
}

void ECSUIScreen::Methods(platform::scene::MethodList& m) {
    m.Add("Show", &ECSUIScreen::Show);
    m.Add("Hide", &ECSUIScreen::Hide);
    m.Add("Enable", &ECSUIScreen::Enable);
    m.Add("Disable", &ECSUIScreen::Disable);
    m.Add("ShowSelf", &ECSUIScreen::ShowSelf);
}

} // namespace ui

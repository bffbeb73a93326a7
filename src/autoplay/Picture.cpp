/*
 * Builds a Picture from the live scenes and the game's component pools. Capture empties the old
 * values, collects buttons by walking the object trees, then reads the round flags from the world,
 * and last projects field objects through the main camera. Each stage needs more than the one
 * before and returns early when its source is missing, so buttons are seen without a world, and
 * the flags without a camera. Launcher, enemies, balls, multipliers and obstacles share one
 * visibility test, while side walls are measured whether or not they are on the display.
 */
#include "autoplay/Picture.h"

#include "core/EcsStartup.h"
#include "game/components/GameComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/World.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "states/StateComponents.h"
#include "views/EngineView.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

using platform::scene::GameObject;

// The cast relies on the world filing each pool under the id of its own component type. Null is a
// normal answer, so callers test for it.
template <class T>
ecs::Pool<T>* TryGetPool(ecs::World& world) {
    return static_cast<ecs::Pool<T>*>(world.TryGetPool(ecs::TypeIdOf<T>()));
}

template <class T>
bool Has(ecs::World& world, std::uint32_t id) {
    const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<T>());
    return pool && pool->Has(id);
}

template <class T>
bool Exists(ecs::World& world) {
    const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<T>());
    return pool && pool->Count() > 0;
}

// Where the camera draws a point; false when it is behind the camera or off the display.
bool Project(const platform::render::CameraView& view, glm::ivec2 display, const glm::vec3& world,
             glm::vec2& screen) {
    const glm::vec3 p = view.WorldToScreenPoint(world, glm::vec2(display));
    // The pixel is written even when the result is false; use it only after true.
    screen = {p.x, p.y};
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= float(display.x) && p.y <= float(display.y);
}

// Depth first, an object's own text before its children's. An inactive object cuts off its whole
// subtree, a disabled text only itself.
void JoinTexts(const GameObject& object, std::string& out) {
    if (!object.IsActiveInHierarchy()) return;
    if (const auto* text = object.TryGetComponent<platform::ui::components::Text>();
        text && text->IsEnabled()) {
        // A space goes in only between two non-empty parts: "LEVEL", "" and "2" give "LEVEL 2",
        // with no doubled or trailing space.
        if (!out.empty() && !text->GetText().empty()) out += ' ';
        out += text->GetText();
    }
    for (const platform::scene::Transform* child : object.GetTransform().GetChildren())
        JoinTexts(child->GetGameObject(), out);
}

// Fills picture.Buttons from `count` on, reusing the entries (and their labels' room) already there.
void FindButtons(const GameObject& object, const platform::ui::components::UiSystem* ui, Picture& picture,
                 std::size_t& count) {
    if (!object.IsActiveInHierarchy()) return;
    if (const auto* button = object.TryGetComponent<platform::ui::components::Button>();
        button && button->IsActiveAndEnabled()) {
        if (count == picture.Buttons.size()) picture.Buttons.emplace_back();
        SeenButton& seen = picture.Buttons[count++];
        // A reused entry still holds an earlier frame's button, so every field has to be set
        // again; clear() keeps the string's room.
        seen.Label.clear();
        JoinTexts(object, seen.Label);
        seen.Rect = {};
        if (const auto* rect = object.TryGetComponent<platform::ui::components::RectTransform>())
            seen.Rect = rect->GetScreenRect();
        // The hit test at the centre must come back with this very object, so a button under
        // another target is not pressable. A missing or empty rectangle fails before the test is
        // made.
        seen.Pressable = button->Interactable && ui && seen.Rect.Width > 0.0f && seen.Rect.Height > 0.0f &&
                         ui->FindUiTarget(seen.Rect.GetCenter()) == &object;
    }
    // The walk goes on below a button too: a nested button gets its own entry, and its text is
    // also part of the outer label.
    for (const platform::scene::Transform* child : object.GetTransform().GetChildren())
        FindButtons(child->GetGameObject(), ui, picture, count);
}

// Half the widest footprint of what is drawn of the object and the active objects below it, on the
// floor.
float Footprint(const GameObject& object) {
    float radius = 0.0f;
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        const auto* mesh =
            dynamic_cast<const platform::render::components::MeshRenderer*>(&object.GetComponentAt(i));
        if (!mesh) continue;
        const glm::vec3 scale = object.GetTransform().GetLossyScale();
        // Half of the larger side: a mesh of 2 by 1 scaled by 1.5 gives max(1.5, 0.75) = 1.5. The
        // object's rotation is not taken into account.
        radius = std::max(
            {radius, 0.5f * std::abs(mesh->Size.x * scale.x), 0.5f * std::abs(mesh->Size.z * scale.z)});
    }
    // The object's own flag is enough, because the starting object has already passed the
    // hierarchy check in `see`.
    for (const platform::scene::Transform* child : object.GetTransform().GetChildren())
        if (child->GetGameObject().IsActiveSelf())
            radius = std::max(radius, Footprint(child->GetGameObject()));
    return radius;
}

// The drawn size of the object's own meshes on the field (world units, x and z; y unused).
glm::vec3 Extent(const GameObject& object) {
    glm::vec3 size(0.0f);
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        const auto* mesh =
            dynamic_cast<const platform::render::components::MeshRenderer*>(&object.GetComponentAt(i));
        if (!mesh) continue;
        const glm::vec3 scale = object.GetTransform().GetLossyScale();
        // Largest per axis, so with several meshes x and z may come from different ones. Unlike
        // Footprint, this is the full size and leaves children out.
        size = glm::max(size, glm::abs(mesh->Size * scale));
    }
    return size;
}

// Walls shorter than this along the field are pieces inside it, not its sides.
constexpr float SideWallLength = 12.0f;

// Kept scene first, then the loaded ones. This order decides which of two equal button labels is
// found first and which world is used.
template <class F>
void ForEachRoot(platform::app::Engine& engine, F&& f) {
    auto& scenes = engine.GetScenes();
    for (GameObject* root : scenes.GetKeptScene().GetRootObjects())
        f(*root);
    for (platform::scene::Scene* scene : scenes.GetLoadedScenes())
        for (GameObject* root : scene->GetRootObjects())
            f(*root);
}

} // namespace

// The pointer goes into Buttons, so it holds only until the picture is captured into again or
// changed.
const SeenButton* Picture::TryGetButton(const std::string& label) const {
    for (const SeenButton& b : Buttons)
        if (b.Pressable && b.Label == label) return &b;
    return nullptr;
}

ecs::World* Picture::TryFindWorld(platform::app::Engine& engine) {
    ecs::World* world = nullptr;
    ForEachRoot(engine, [&](GameObject& root) {
        // ForEachRoot cannot be stopped, so later roots are skipped here once a world is found. A
        // host whose world is still null lets the search go on.
        if (world) return;
        if (auto* host = root.TryGetComponentInChildren<core::EcsStartup>()) world = host->TryGetWorld();
    });
    return world;
}

Picture Picture::Capture(platform::app::Engine& engine) {
    Picture picture;
    Capture(engine, picture);
    return picture;
}

void Picture::Capture(platform::app::Engine& engine, Picture& picture) {
    // All but Buttons is reset before the first early return; otherwise last frame's values would
    // pass for this frame's. A new field in Picture needs its reset here as well.
    picture.Display = {0, 0};
    picture.HasCamera = false;
    picture.HasLauncher = false;
    picture.Launcher = {};
    picture.Enemies.clear();
    picture.Balls.clear();
    picture.Multipliers.clear();
    picture.Obstacles.clear();
    picture.HasSideWalls = false;
    picture.SideWallLeft = 0.0f;
    picture.SideWallRight = 0.0f;
    picture.Playing = false;
    picture.Reloading = false;
    auto* ui = engine.TryGetSubsystem<platform::ui::components::UiSystem>();
    if (ui) picture.Display = {ui->GetDisplay().GetWidth(), ui->GetDisplay().GetHeight()};
    std::size_t buttons = 0;
    ForEachRoot(engine, [&](GameObject& root) { FindButtons(root, ui, picture, buttons); });
    // Drops entries left from a fuller frame: with five before and three now, the last two go.
    picture.Buttons.resize(buttons);

    ecs::World* world = TryFindWorld(engine);
    if (!world) return;
    picture.Playing = Exists<states::GamePlayState>(*world);
    picture.Reloading = Exists<game::Recharge>(*world);

    auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>();
    const auto* camera = render ? render->TryGetMainCamera() : nullptr;
    // Without the UI subsystem Display stays 0 by 0, so the field is not read either.
    if (!camera || picture.Display.x <= 0 || picture.Display.y <= 0) return;
    picture.HasCamera = true;
    const platform::render::CameraView view = camera->GetView();

    // Adds the thing to `into`, or stores it as the launcher when `into` is null. True means it
    // was really stored, which callers rely on.
    auto see = [&](std::uint32_t id, const platform::scene::Transform* transform, int amount,
                   std::vector<SeenThing>* into) -> bool {
        if (!transform || !transform->GetGameObject().IsActiveInHierarchy()) return false;
        SeenThing thing;
        thing.Key = id;
        thing.World = transform->GetPosition();
        thing.Amount = amount;
        if (!Project(view, picture.Display, thing.World, thing.Screen)) return false;
        if (into)
            into->push_back(thing);
        else
            picture.Launcher = thing;
        return true;
    };

    // Stops at the first arrow that is visible; hidden ones before it are passed over.
    if (auto* arrows = TryGetPool<game::Arrow>(*world))
        for (std::uint32_t i = 0; i < arrows->Count() && !picture.HasLauncher; ++i) {
            const std::uint32_t id = arrows->Entities()[i];
            picture.HasLauncher = see(id, arrows->At(id).Direction.TryGet(), 0, nullptr);
        }
    auto* health = TryGetPool<game::HealthPoint>(*world);
    if (auto* walkers = TryGetPool<game::Navigation>(*world))
        for (std::uint32_t i = 0; i < walkers->Count(); ++i) {
            const std::uint32_t id = walkers->Entities()[i];
            // A hit enemy is already dying: it fades out and takes no more balls.
            if (Has<game::InPool>(*world, id) || Has<game::EnemyDestroy>(*world, id) ||
                Has<game::Kill>(*world, id))
                continue;
            // A heavy enemy's health bar says how many balls it still takes.
            const game::HealthPoint* hp = health ? health->TryAt(id) : nullptr;
            // Part of a point still costs a ball: 2.3 gives 3. An enemy without health, or with
            // zero left, counts as 1.
            const int hits = hp ? std::max(1, static_cast<int>(std::ceil(hp->HP))) : 1;
            see(id, walkers->At(id).Transform.TryGet(), hits, &picture.Enemies);
        }
    if (auto* balls = TryGetPool<game::BulletTag>(*world))
        for (std::uint32_t i = 0; i < balls->Count(); ++i) {
            const std::uint32_t id = balls->Entities()[i];
            // A ball counts once it carries BulletAfterForce and is not in the pool.
            if (Has<game::InPool>(*world, id) || !Has<game::BulletAfterForce>(*world, id)) continue;
            see(id, balls->At(id).Transform.TryGet(), 0, &picture.Balls);
        }
    if (auto* multipliers = TryGetPool<game::Multiply>(*world)) {
        auto* views = TryGetPool<views::EngineView>(*world);
        // Multipliers are placed through their EngineView link, so without that pool there is
        // nothing to look up.
        for (std::uint32_t i = 0; i < multipliers->Count() && views; ++i) {
            const std::uint32_t id = multipliers->Entities()[i];
            if (auto* link = views->TryAt(id))
                see(id, link->Transform.TryGet(), multipliers->At(id).MultiplyAmount, &picture.Multipliers);
        }
    }
    if (auto* holes = TryGetPool<game::Obstacle>(*world)) {
        auto* views = TryGetPool<views::EngineView>(*world);
        for (std::uint32_t i = 0; i < holes->Count() && views; ++i) {
            const std::uint32_t id = holes->Entities()[i];
            auto* link = views->TryAt(id);
            const platform::scene::Transform* transform = link ? link->Transform.TryGet() : nullptr;
            // back() is this obstacle only if `see` added it; otherwise the radius would land on
            // the previous one, or on an empty list.
            if (transform && see(id, transform, 0, &picture.Obstacles))
                picture.Obstacles.back().Radius = Footprint(transform->GetGameObject());
        }
    }
    // A side wall runs along the field for most of its length; the innermost one on each side is
    // the one a banked ball meets.
    if (auto* walls = TryGetPool<game::Wall>(*world)) {
        auto* views = TryGetPool<views::EngineView>(*world);
        bool left = false, right = false;
        for (std::uint32_t i = 0; i < walls->Count() && views; ++i) {
            auto* link = views->TryAt(walls->Entities()[i]);
            const platform::scene::Transform* transform = link ? link->Transform.TryGet() : nullptr;
            if (!transform || !transform->GetGameObject().IsActiveInHierarchy()) continue;
            const glm::vec3 extent = 0.5f * Extent(transform->GetGameObject());
            // These are half sizes, so the wall must be at least 12 long and at most a quarter as
            // wide. A wall of 1 by 20 gives 0.5 and 10 and passes; 4 by 14 gives 2 and 7 and
            // fails, since 8 > 7.
            if (extent.z < SideWallLength * 0.5f || extent.x * 4.0f > extent.z) continue;
            const glm::vec3 at = transform->GetPosition();
            if (at.x < 0.0f) {
                const float face = at.x + extent.x;
                // The face nearest the middle wins: walls at -5 and -4, each 1 wide, have faces at
                // -4.5 and -3.5, and max keeps -3.5. The right side mirrors this with min.
                picture.SideWallLeft = left ? std::max(picture.SideWallLeft, face) : face;
                left = true;
            } else {
                const float face = at.x - extent.x;
                picture.SideWallRight = right ? std::min(picture.SideWallRight, face) : face;
                right = true;
            }
        }
        // With a wall on one side only, that side's face is set while this stays false, so check
        // the flag before using either face.
        picture.HasSideWalls = left && right;
    }
}

} // namespace autoplay

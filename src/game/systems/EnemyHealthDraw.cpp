/*
 * Turns each health bar towards the camera, resizes its fill from the hit points and hides it at
 * zero or once the round has failed. Run does this on even frames, using a camera reference that
 * FindCamera keeps between calls. Hiding goes through DisableHPBar, and no code here enables the
 * parts again.
 */
#include "game/systems/EnemyHealthDraw.h"

#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace game {

const platform::render::components::Camera* EnemyHealthDraw::FindCamera() {
    // Looked up again for as long as the reference is empty, so a camera that appears late is
    // still found.
    if (!_camera && _engine)
        if (auto* render = _engine->TryGetSubsystem<platform::render::components::RenderSystem>())
            _camera = render->TryGetMainCamera();
    return _camera.TryGet();
}

void EnemyHealthDraw::Init() {
    FindCamera();
}

void EnemyHealthDraw::DisableHPBar(const HealthBarViewRef& bar) {
    for (const auto* part : {&bar.View, &bar.Empty, &bar.Outline})
        if (auto* renderer = part->TryGet()) renderer->SetEnabled(false);
}

void EnemyHealthDraw::Run() {
    if (!_engine || _engine->GetClock().GetGameFrameCount() % 2 != 0) return;
    // The camera may come with a later scene than the group's start.
    const platform::render::components::Camera* camera = FindCamera();
    for (ecs::Entity e : init) {
        const HealthBarViewRef& bar = init.Get<HealthBarViewRef>(e);
        const HealthPoint& health = init.Get<HealthPoint>(e);
        if (camera) {
            // The camera's rotation is copied rather than aimed at its position, so all bars stay
            // parallel to the screen.
            const glm::quat facing = camera->GetTransform().GetRotation();
            for (const auto* part : {&bar.View, &bar.Empty, &bar.Outline})
                if (auto* renderer = part->TryGet()) renderer->GetTransform().SetRotation(facing);
        }
        auto* fill = bar.View.TryGet();
        const auto* empty = bar.Empty.TryGet();
        if (fill && empty) {
            // The filled part is anchored at the bar's left end and as wide as its share.
            const float share = health.MaxHP > 0.0f ? std::clamp(health.HP / health.MaxHP, 0.0f, 1.0f) : 0.0f;
            const float width = empty->Size.x;
            fill->Size.x = width * share;
            // Shrinking happens around the centre, so the fill moves left by half the lost width.
            // With width 2 and share 0.25 it is 0.5 wide and shifted by -0.75, covering -1 to
            // -0.5, and the left ends still meet.
            fill->Offset.x = empty->Offset.x - width * (1.0f - share) * 0.5f;
        }
        if (health.HP <= 0.0f) DisableHPBar(bar);
    }
    if (!_playState.IsEmpty())
        for (ecs::Entity e : init)
            DisableHPBar(init.Get<HealthBarViewRef>(e));
}

} // namespace game

/*
 * Turns a pointer press into an effect in the 3D scene: the pointer position becomes a camera ray,
 * the ray a physics hit, and the hit the place of a new copy of the prefab. If a link in that
 * chain is absent, the press ends there and no copy is made.
 */
#include "utils/TapFX.h"

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace utils {

void TapFX::OnPointerDown(const platform::scene::PointerEventData&) {
    platform::app::Engine& engine = GetEngine();
    auto* input = engine.TryGetSubsystem<platform::input::components::InputSystem>();
    auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>();
    auto* physics = engine.TryGetSubsystem<platform::physics::PhysicsSystem>();
    if (!input || !render || !physics) return;
    const platform::render::components::Camera* camera = render->TryGetMainCamera();
    if (!camera) return;

    const glm::vec2 display = render->GetDisplaySize();
    // The ray goes through the input system's current pointer position; the event's own data is
    // not used.
    const platform::render::Ray ray =
        camera->ScreenPointToRay(input->GetState().GetPointerPosition(), display);
    // The physics cast needs a finite length; nothing past the far clip plane can be tapped anyway,
    // and a ray kept short keeps the hit point precise.
    const auto hit = physics->Raycast(ray.Origin, ray.Direction, camera->FarClip);
    if (!hit) return;
    const platform::scene::Prefab* effect = Effect.TryGet();
    if (!effect) return;
    platform::scene::GameObject& copy = GetSceneManager().Instantiate(*effect);
    copy.GetTransform().SetPosition(hit->Point);
    // glm::quat takes w first, so this is the identity rotation: the copy stands along the world
    // axes whatever the slope of the surface it was spawned on.
    copy.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TapFX::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Effect", Effect);
}

} // namespace utils

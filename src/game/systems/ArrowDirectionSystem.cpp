/*
 * Converts the finger position into an angle, turns the launcher by it and creates a shot entity
 * at release. Nothing happens during a reload or outside play, so a release at those times fires
 * no shot.
 */
#include "game/systems/ArrowDirectionSystem.h"

#include "game/systems/EngineAccess.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float DegToRad = 0.017453292f;
}

float ArrowDirectionSystem::AngleFor(float sensitivity, float x, int width) {
    if (width <= 0) return 0.0f;
    const float half = static_cast<float>(width / 2);
    // With sensitivity 1 and width 1000, a finger at x = 1000 gives -10 * 500 / 1000 = -5 degrees;
    // sensitivity 20 would give -100, clamped to -85.
    const float angle = ((sensitivity * -10.0f) * (x - half)) / static_cast<float>(width);
    return std::clamp(angle, -MaxAngle, MaxAngle);
}

void ArrowDirectionSystem::Run() {
    if (!_recharge.IsEmpty() || _gamePlayState.IsEmpty()) return;

    const int width = GetDisplayWidth(_engine);
    if (_configControl && width > 0)
        for (ecs::Entity e : points)
            _angle =
                AngleFor(_configControl->SensitivityOfControl, points.Get<SecondPoint>(e).Point.x, width);

    // The half turn applies to the launcher object alone; the shot uses the bare angle, so angle 0
    // fires along +z.
    const glm::quat turn = glm::angleAxis((_angle + 180.0f) * DegToRad, glm::vec3(0.0f, 1.0f, 0.0f));
    for (ecs::Entity e : arrows)
        if (auto* direction = arrows.Get<Arrow>(e).Direction.TryGet()) direction->SetRotation(turn);

    const platform::input::InputState* input = TryGetInput(_engine);
    if (!input || !input->GetPointerUp()) return;
    for (ecs::Entity e : points) {
        const ecs::Entity shot = _world->CreateEntity();
        _world->Get<ForceDirection>(shot).Direction = {std::sin(_angle * DegToRad), 0.0f,
                                                       std::cos(_angle * DegToRad)};
        _world->DestroyEntity(e);
    }
}

} // namespace game

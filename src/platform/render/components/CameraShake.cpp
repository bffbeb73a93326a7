/*
 * Shakes the picture by displacing a copy of the camera view, so the camera's object never moves.
 * Request finds the component on the main camera's object and calls Shake, Advance runs the time
 * down, and Apply returns the displaced view. GetIntensity links them: Shake weighs new requests
 * against it and Apply scales the motion by it.
 */
#include "platform/render/components/CameraShake.h"

#include "platform/app/Engine.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform::render::components {
namespace {
constexpr float Tau = 6.2831853f;
}

bool CameraShake::Request(app::Engine& engine, float strength, float seconds) {
    auto* render = engine.TryGetSubsystem<RenderSystem>();
    Camera* camera = render ? render->TryGetMainCamera() : nullptr;
    auto* shake = camera ? camera->GetGameObject().TryGetComponent<CameraShake>() : nullptr;
    if (!shake || !shake->IsActiveAndEnabled()) return false;
    shake->Shake(strength, seconds);
    return true;
}

void CameraShake::Shake(float strength, float seconds) {
    // A negative `seconds` selects Duration, while zero is refused below. The negated comparisons
    // also turn away NaN.
    const float length = seconds < 0.0f ? Duration : seconds;
    if (!(length > 0.0f) || !(strength > 0.0f)) return;
    // A request weaker than what is still shaking is already covered by it.
    if (strength < GetIntensity()) return;
    // Soon after a start only a stronger shake may restart it. Half way through a shake of
    // strength 1 the intensity is 0.25, so a request of 0.5 passes the test above but is still
    // refused here within MinInterval.
    if (_sinceStart < MinInterval && strength <= _startStrength) return;
    _sinceStart = 0.0f;
    _startStrength = strength;
    _strength = strength;
    _length = length;
    _remaining = length;
}

void CameraShake::Advance(float deltaTime) {
    // Counted even when nothing shakes, since Shake measures MinInterval with it.
    _sinceStart += deltaTime;
    if (_remaining <= 0.0f) return;
    _time += deltaTime;
    _remaining = std::max(0.0f, _remaining - deltaTime);
    if (_remaining == 0.0f) _strength = 0.0f;
}

float CameraShake::GetIntensity() const {
    if (_remaining <= 0.0f || _length <= 0.0f) return 0.0f;
    // Squaring makes the shake die away smoothly: strength 1 with 0.1 of 0.4 seconds left gives
    // 0.0625.
    const float left = _remaining / _length;
    return _strength * left * left;
}

CameraView CameraShake::Apply(const CameraView& view) const {
    const float intensity = GetIntensity();
    if (intensity <= 0.0f) return view;
    // Waves of unrelated frequencies, so the motion does not read as a regular wobble.
    const float w = Tau * Frequency * _time;
    // The weights of each sum add up to 1, so x and y stay within -1 to 1 and Amplitude *
    // intensity bounds the shift along each axis.
    const float x = 0.7f * std::sin(w) + 0.3f * std::sin(1.73f * w + 1.3f);
    const float y = 0.6f * std::sin(1.21f * w + 0.4f) + 0.4f * std::sin(2.37f * w + 2.1f);
    const float roll = std::sin(0.83f * w + 0.7f);
    CameraView moved = view;
    const glm::mat3 axes = glm::mat3_cast(view.Rotation);
    // Columns 0 and 1 are the view's own x and y axes in world space, so the shift has no part
    // along the viewing direction. The roll is multiplied on the right to turn about the view's
    // own z axis.
    moved.Position += (axes[0] * x + axes[1] * y) * (Amplitude * intensity);
    moved.Rotation =
        view.Rotation * glm::angleAxis(glm::radians(RollAmplitude * intensity * roll), glm::vec3(0, 0, 1));
    return moved;
}

// Ends a running shake, so it does not resume when the component is enabled again.
void CameraShake::OnDisable() {
    _strength = 0.0f;
    _remaining = 0.0f;
}

void CameraShake::Fields(scene::FieldVisitor& v) {
    v.Field("Amplitude", Amplitude, {0.0, 10.0});
    v.Field("RollAmplitude", RollAmplitude, {0.0, 45.0});
    v.Field("Frequency", Frequency, {0.0, 200.0});
    v.Field("Duration", Duration, {0.0, 10.0});
    v.Field("MinInterval", MinInterval, {0.0, 10.0});
}

} // namespace platform::render::components

#pragma once

#include "platform/render/CameraView.h"
#include "platform/scene/Component.h"

namespace platform::app {
class Engine;
}

namespace platform::render::components {

/// Shakes the picture of the camera on its object for a moment (a heavy hit). Only what is drawn
/// moves: the object's transform, taps and rays stay where they are, so a shake never changes the
/// game. The motion is a fixed blend of waves, not random numbers, so runs stay repeatable.
class CameraShake final : public scene::Component {
public:
    float Amplitude = 0.22f;    ///< world units of sideways and upward motion at strength 1
    float RollAmplitude = 0.8f; ///< degrees of roll at strength 1
    float Frequency = 24.0f;    ///< waves per second
    float Duration = 0.22f;     ///< seconds of a request that names none
    /// Seconds after a shake starts in which requests no stronger than it are dropped, so a
    /// crowd falling at once gives a few bumps rather than a shake that never stops.
    float MinInterval = 0.35f;

    /// Shakes the main camera of `engine` if it carries a CameraShake; false if none does. Cheap
    /// enough for every hit: a few lookups and no allocation.
    static bool Request(app::Engine& engine, float strength = 1.0f, float seconds = -1.0f);

    /// Starts a shake of `strength` (1: the full amplitudes) for `seconds` (negative: Duration),
    /// unless the running shake is still stronger than that, or one at least as strong started
    /// less than MinInterval ago.
    void Shake(float strength = 1.0f, float seconds = -1.0f);
    /// Moves the shake on by `deltaTime` seconds (done by the render system each frame).
    void Advance(float deltaTime);
    bool IsShaking() const { return _remaining > 0.0f; }
    /// How strong the shake is now: its strength easing out to 0 over its time.
    float GetIntensity() const;
    /// `view` moved by the shake as it stands now.
    CameraView Apply(const CameraView& view) const;

    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;

private:
    float _strength = 0.0f;
    float _remaining = 0.0f;
    float _length = 0.0f;
    float _time = 0.0f;
    float _sinceStart = 1e9f;
    float _startStrength = 0.0f;
};

} // namespace platform::render::components

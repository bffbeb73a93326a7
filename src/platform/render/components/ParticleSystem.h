#pragma once

#include "platform/render/ParticleSimulation.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::render::components {

class Theme;

/// A burst of one emission cycle, as written in files.
struct ParticleBurstField {
    float Time = 0.0f;
    int Count = 10;
    void Fields(scene::FieldVisitor& v);
};

/// A particle effect (confetti, hit sparks): simulated every frame also in headless runs, drawn
/// as camera-facing quads. Particles start at the object's position, sprayed around its up axis.
class ParticleSystem final : public scene::Component {
public:
    float Duration = 1.0f;
    bool Looping = false;
    bool PlayOnAwake = true;
    float StartLifetime = 1.0f;
    float StartSpeed = 5.0f;
    float StartSize = 0.2f;
    float EndSizeFactor = 1.0f;
    scene::Color StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Several colours pick one per particle (confetti); empty uses StartColor.
    std::vector<scene::Color> Palette;
    /// Theme roles for the palette's entries, in order ("Enemy", ...): the active theme's colour
    /// for each replaces that entry whenever the effect is enabled, so a burst takes the colour of
    /// what it bursts from. An entry without a role, or a role the theme leaves out, stays.
    std::vector<std::string> PaletteSurfaces;
    float GravityModifier = 1.0f; ///< times 9.81 downwards
    float Drag = 0.0f;
    float EmissionRate = 0.0f; ///< particles per second during a cycle
    std::vector<ParticleBurstField> Bursts;
    int Shape = 1; ///< 0 sphere, 1 cone, 2 box
    float ConeAngle = 25.0f;
    float ShapeRadius = 0.1f;
    int MaxParticles = 200;
    std::string Sprite = "disc";

    void Play();
    /// Takes the colours the theme gives PaletteSurfaces (from the next Play).
    void ApplyTheme(const Theme* theme);
    void Stop(bool clear = false);
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _simulation && _simulation->IsPlaying(); }
    int GetParticleCount() const { return _simulation ? _simulation->GetAliveCount() : 0; }
    const ParticleSimulation* TryGetSimulation() const { return _simulation.get(); }

    /// Advances the simulation (the render system calls it every frame).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(scene::FieldVisitor& v) override;

private:
    void FillSettings(ParticleSettings& settings) const;
    void RefreshIdle();

    std::unique_ptr<ParticleSimulation> _simulation;
    bool _registered = false;
    std::int64_t _simulatedFrame = -1;
};

} // namespace platform::render::components

#pragma once
// The life of a particle effect, kept apart from drawing so that "play", "is playing", bursts and
// lifetimes behave the same in headless runs. Particles live in a fixed pool sized at
// construction: a running effect never allocates.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace platform::render {

struct ParticleBurst {
    float Time = 0.0f; ///< seconds after the start of a cycle
    int Count = 10;
};

enum class ParticleShape : std::uint8_t { Sphere, Cone, Box };

struct ParticleSettings {
    float Duration = 1.0f; ///< seconds of one emission cycle
    bool Looping = false;
    float StartLifetime = 1.0f;
    float LifetimeVariation = 0.0f; ///< up to this fraction shorter
    float StartSpeed = 5.0f;
    float SpeedVariation = 0.3f; ///< fraction
    float StartSize = 0.2f;
    float EndSizeFactor = 1.0f; ///< size at death relative to the start
    glm::vec4 StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Tint multiplied into each particle's start colour by the end of its life (the default keeps
    /// the hue and fades out).
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Random start colours picked per particle; empty uses StartColor (confetti uses several).
    std::vector<glm::vec4> Palette;
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    float Drag = 0.0f;         ///< fraction of speed lost per second
    float EmissionRate = 0.0f; ///< particles per second during a cycle
    std::vector<ParticleBurst> Bursts;
    ParticleShape Shape = ParticleShape::Cone;
    float ShapeRadius = 0.1f;
    float ConeAngle = 25.0f; ///< degrees around the emitter's +y
    int MaxParticles = 200;
    bool PlayOnAwake = true;
    std::uint32_t Seed = 1;
};

struct Particle {
    glm::vec3 Position;
    glm::vec3 Velocity;
    glm::vec4 Color;
    glm::vec4 StartColor;
    float Size;
    float Age;
    float Lifetime;
    float Rotation;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleSettings settings = {});

    /// Starts (or restarts) emitting from the beginning of a cycle; live particles stay.
    void Play();
    /// Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || _alive > 0; }
    bool IsEmitting() const { return _emitting; }

    /// Advances by `dt` seconds; new particles start at `origin`, shaped around `up` (unit). The
    /// particles of the emission rate are spread along the way from the last update's origin, so
    /// a fast emitter leaves a line (a ball's trail) rather than a dot per frame.
    void Update(float dt, glm::vec3 origin, glm::vec3 up = {0.0f, 1.0f, 0.0f});
    /// The next update emits from its own origin only (the emitter was moved, not travelling).
    void ForgetOrigin() { _hasOrigin = false; }
    /// Emits `count` particles at once, outside the cycle.
    void Emit(int count, glm::vec3 origin, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    /// The live particles (the first GetAliveCount() entries).
    const Particle* GetParticles() const { return _particles.data(); }
    int GetAliveCount() const { return _alive; }
    const ParticleSettings& GetSettings() const { return _settings; }
    ParticleSettings& GetSettings() { return _settings; }

private:
    float Random01();
    void Spawn(glm::vec3 origin, glm::vec3 up);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    int _alive = 0;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    bool _cycleStarted = false;
    bool _hasOrigin = false;
    glm::vec3 _lastOrigin{0.0f};
    std::uint32_t _random;
};

} // namespace platform::render

/*
 * Runs one particle effect on the CPU. Play opens a cycle, and each Update first ages and moves
 * the live particles, then emits bursts and the steady rate through Spawn, so a new particle first
 * moves in the following update. Live particles fill the front of a fixed pool, and _alive is both
 * their count and the next free slot. The cycle fields only matter while _emitting is set;
 * particles already alive go on after emission ends.
 */
#include "platform/render/ParticleSimulation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform::render {

// A zero state would make the generator return zero for good, hence the 1. The pool has at least
// one slot and is sized only here, so changing MaxParticles through GetSettings later has no
// effect on it.
ParticleSimulation::ParticleSimulation(ParticleSettings settings)
    : _settings(std::move(settings)), _random(_settings.Seed == 0 ? 1u : _settings.Seed) {
    _particles.resize(static_cast<std::size_t>(std::max(1, _settings.MaxParticles)));
}

float ParticleSimulation::Random01() {
    // xorshift32: the effect's own stream, so effects never disturb the game's shared generator.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulation::Play() {
    _emitting = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
    _cycleStarted = false;
    // Without this the first update would spread particles from wherever the emitter was during
    // the previous run.
    _hasOrigin = false;
    // Bursts at time 0 come out in the first update, with the first step's motion.
}

void ParticleSimulation::Stop(bool clear) {
    _emitting = false;
    if (clear) _alive = 0;
}

void ParticleSimulation::Spawn(glm::vec3 origin, glm::vec3 up) {
    // A full pool drops the new particle; no live one is replaced.
    if (_alive >= static_cast<int>(_particles.size())) return;
    Particle& p = _particles[static_cast<std::size_t>(_alive++)];
    // A direction around `up`: within the cone, or anywhere on the sphere.
    glm::vec3 side = std::abs(up.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper axis must not be parallel to `up`, or the cross product would be zero and could
    // not be normalised. t2 needs no normalising, since `up` is unit and perpendicular to t1.
    glm::vec3 t1 = glm::normalize(glm::cross(up, side)), t2 = glm::cross(up, t1);
    const float phi = Random01() * glm::two_pi<float>();
    float cosTheta = 1.0f;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the surface instead
    // of crowding them at the pole. A 25 degree cone draws it between about 0.906 and 1. A Box
    // takes its direction from the cone too.
    if (_settings.Shape == ParticleShape::Sphere)
        cosTheta = 1.0f - 2.0f * Random01();
    else
        cosTheta = 1.0f - Random01() * (1.0f - std::cos(glm::radians(_settings.ConeAngle)));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const glm::vec3 dir = up * cosTheta + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinTheta;
    glm::vec3 offset = dir * (_settings.ShapeRadius * Random01());
    // Each axis lies within ShapeRadius of the origin, along the world axes whatever `up` is.
    if (_settings.Shape == ParticleShape::Box)
        offset =
            glm::vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) * 2.0f * _settings.ShapeRadius;
    p.Position = origin + offset;
    // Variation only slows: speed 5 with variation 0.3 gives 3.5 to 5.
    const float speed = _settings.StartSpeed * (1.0f - _settings.SpeedVariation * Random01());
    p.Velocity = dir * speed;
    p.StartColor = _settings.Palette.empty()
                       ? _settings.StartColor
                       : _settings.Palette[static_cast<std::size_t>(Random01() * _settings.Palette.size()) %
                                           _settings.Palette.size()];
    p.Color = p.StartColor;
    p.Size = _settings.StartSize;
    p.Age = 0.0f;
    // The floor keeps Age / Lifetime in Update from dividing by zero.
    p.Lifetime = std::max(1e-3f, _settings.StartLifetime * (1.0f - _settings.LifetimeVariation * Random01()));
    p.Rotation = Random01() * glm::two_pi<float>();
}

void ParticleSimulation::Emit(int count, glm::vec3 origin, glm::vec3 up) {
    for (int i = 0; i < count; ++i)
        Spawn(origin, up);
}

void ParticleSimulation::Update(float dt, glm::vec3 origin, glm::vec3 up) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move the living; the dead are swapped out so the live ones stay packed.
    for (int i = 0; i < _alive;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // The last live particle moves into this slot and `i` stays put, so it is still
            // updated in this pass. The order of particles therefore changes over time.
            p = _particles[static_cast<std::size_t>(--_alive)];
            continue;
        }
        p.Velocity += _settings.Gravity * dt;
        // Clamped at zero so that a large drag or a long step stops the particle instead of
        // reversing it.
        p.Velocity *= std::max(0.0f, 1.0f - _settings.Drag * dt);
        p.Position += p.Velocity * dt;
        const float t = p.Age / p.Lifetime;
        // The tint goes from 1 to EndColor: halfway to an alpha of 0, the particle has half its
        // starting alpha.
        p.Color = p.StartColor * (glm::vec4(1.0f) + (_settings.EndColor - glm::vec4(1.0f)) * t);
        p.Size = _settings.StartSize * (1.0f + (_settings.EndSizeFactor - 1.0f) * t);
        p.Rotation += dt * 3.0f;
        ++i;
    }
    const glm::vec3 from = _hasOrigin ? _lastOrigin : origin;
    _lastOrigin = origin;
    _hasOrigin = true;
    if (!_emitting) return;

    const float before = _cycleTime;
    const float after = before + dt;
    for (const ParticleBurst& burst : _settings.Bursts) {
        // The window below leaves out its start, so a burst at time 0 needs this separate test at
        // the beginning of a cycle.
        const bool firstStep = !_cycleStarted && burst.Time <= 0.0f;
        if (firstStep || (burst.Time > before && burst.Time <= after && burst.Time <= _settings.Duration))
            Emit(burst.Count, origin, up);
    }
    if (_settings.EmissionRate > 0.0f) {
        // Only time inside the cycle counts: from 0.9 to 1.1 with Duration 1, the span is 0.1.
        const float span = std::min(after, _settings.Duration) - std::min(before, _settings.Duration);
        // Fractions carry over between updates: 30 per second at 1/60 s adds 0.5 a step, so one
        // particle comes out every second step.
        _emitCarry += span * _settings.EmissionRate;
        const int count = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(count);
        for (int k = 0; k < count; ++k)
            Spawn(from + (origin - from) * (static_cast<float>(k + 1) / static_cast<float>(count)), up);
    }
    _cycleStarted = true;
    _cycleTime = after;
    if (_cycleTime >= _settings.Duration) {
        if (_settings.Looping) {
            // The floor keeps fmod defined for a zero Duration. Clearing _cycleStarted lets the
            // bursts at time 0 fire again.
            _cycleTime = std::fmod(_cycleTime, std::max(_settings.Duration, 1e-3f));
            _cycleStarted = false;
        } else {
            _emitting = false;
        }
    }
}

} // namespace platform::render

#include "platform/render/components/ParticleSystem.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/Theme.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace platform::render::components {

void ParticleBurstField::Fields(scene::FieldVisitor& v) {
    v.Field("Time", Time);
    v.Field("Count", Count);
}

// Written into an existing record so that the palette and bursts keep their capacity: an effect
// played again and again (an enemy's hit sparks) must not allocate each time.
void ParticleSystem::FillSettings(ParticleSettings& s) const {
    s.Duration = Duration;
    s.Looping = Looping;
    s.PlayOnAwake = PlayOnAwake;
    s.StartLifetime = StartLifetime;
    s.StartSpeed = StartSpeed;
    s.StartSize = StartSize;
    s.EndSizeFactor = EndSizeFactor;
    s.StartColor = {StartColor.R, StartColor.G, StartColor.B, StartColor.A};
    s.Palette.clear();
    for (const scene::Color& c : Palette)
        s.Palette.emplace_back(c.R, c.G, c.B, c.A);
    s.Gravity = {0.0f, -9.81f * GravityModifier, 0.0f};
    s.Drag = Drag;
    s.EmissionRate = EmissionRate;
    s.Bursts.clear();
    for (const ParticleBurstField& b : Bursts)
        s.Bursts.push_back({b.Time, b.Count});
    s.Shape = Shape == 0 ? ParticleShape::Sphere : Shape == 2 ? ParticleShape::Box : ParticleShape::Cone;
    s.ConeAngle = ConeAngle;
    s.ShapeRadius = ShapeRadius;
    s.MaxParticles = MaxParticles > 0 ? MaxParticles : 1;
    // Each effect its own stream, fixed per object so runs repeat.
    s.Seed = static_cast<std::uint32_t>(GetInstanceKey() * 2654435761u) | 1u;
}

void ParticleSystem::Awake() {
    ParticleSettings settings;
    FillSettings(settings);
    _simulation = std::make_unique<ParticleSimulation>(std::move(settings));
    if (PlayOnAwake) _simulation->Play();
}

void ParticleSystem::Play() {
    // Fields may have changed since Awake (a spawner sets colours): a quiet effect takes them up
    // before playing. Its particle pool is kept unless the pool's size changed.
    if (!_simulation) {
        ParticleSettings settings;
        FillSettings(settings);
        _simulation = std::make_unique<ParticleSimulation>(std::move(settings));
    } else if (_simulation->GetAliveCount() == 0) {
        const int capacity = _simulation->GetSettings().MaxParticles;
        FillSettings(_simulation->GetSettings());
        if (_simulation->GetSettings().MaxParticles != capacity)
            _simulation = std::make_unique<ParticleSimulation>(_simulation->GetSettings());
    }
    _simulation->Play();
    RefreshIdle();
}

void ParticleSystem::RefreshIdle() {
    // With a render system the effect is advanced there; without one its own Update does it, and
    // only while it plays: hundreds of quiet effects on walking enemies would otherwise each cost
    // a call every frame.
    SetUpdateIdle(_registered || !IsPlaying());
}

void ParticleSystem::Stop(bool clear) {
    if (_simulation) _simulation->Stop(clear);
}

void ParticleSystem::Simulate(float dt) {
    const std::int64_t frame = GetEngine().GetClock().GetFrameCount();
    if (!_simulation || frame == _simulatedFrame) return;
    _simulatedFrame = frame;
    // A quiet effect has nothing to advance; reading where it stands would cost hundreds of idle
    // effects on walking enemies a world matrix each frame.
    if (!_simulation->IsPlaying()) return;
    const scene::Transform& t = GetTransform();
    _simulation->Update(dt, t.GetPosition(), t.GetUp());
}

void ParticleSystem::ApplyTheme(const Theme* theme) {
    if (!theme) return;
    for (std::size_t i = 0; i < PaletteSurfaces.size() && i < Palette.size(); ++i)
        if (const scene::Color* color = theme->TryGetSurface(PaletteSurfaces[i])) Palette[i] = *color;
}

void ParticleSystem::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) {
        system->Add(*this);
        _registered = true;
        ApplyTheme(system->TryGetTheme());
    }
    RefreshIdle();
}

void ParticleSystem::OnDisable() {
    // A pooled emitter comes back somewhere else: no trail is drawn across the jump.
    if (_simulation) _simulation->ForgetOrigin();
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
    _registered = false;
}

void ParticleSystem::Update() {
    // Without a render system (a bare engine in a test) the effect still lives and dies.
    if (!_registered) Simulate(GetEngine().GetClock().GetDeltaTime());
    RefreshIdle();
}

void ParticleSystem::Fields(scene::FieldVisitor& v) {
    v.Field("Duration", Duration);
    v.Field("Looping", Looping);
    v.Field("PlayOnAwake", PlayOnAwake);
    v.Field("StartLifetime", StartLifetime);
    v.Field("StartSpeed", StartSpeed);
    v.Field("StartSize", StartSize);
    v.Field("EndSizeFactor", EndSizeFactor);
    v.Field("StartColor", StartColor);
    v.Field("Palette", Palette);
    v.Field("PaletteSurfaces", PaletteSurfaces);
    v.Field("GravityModifier", GravityModifier);
    v.Field("Drag", Drag);
    v.Field("EmissionRate", EmissionRate);
    v.Field("Bursts", Bursts);
    v.Field("Shape", Shape);
    v.Field("ConeAngle", ConeAngle);
    v.Field("ShapeRadius", ShapeRadius);
    v.Field("MaxParticles", MaxParticles);
    v.Field("Sprite", Sprite, SpritePath);
}

} // namespace platform::render::components

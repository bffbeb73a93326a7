/*
 * Replaces the physics world's broadphase with the one in this component's fields while it is
 * enabled. OnEnable keeps the settings it found, and OnDisable hands them back. _applied is set
 * after the swap has succeeded, so nothing is restored when there was no physics system or the
 * bounds were refused.
 */
#include "platform/physics/components/PhysicsField.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>

namespace platform::physics {

void PhysicsField::Fields(scene::FieldVisitor& visitor) {
    visitor.Field("broadphase", _broadphase.Kind, scene::FieldRange{0, 1});
    visitor.Field("worldMin", _broadphase.WorldMin);
    visitor.Field("worldMax", _broadphase.WorldMax);
    visitor.Field("maxObjects", _broadphase.MaxObjects, scene::FieldRange{1, 32766});
}

void PhysicsField::OnEnable() {
    auto* system = GetEngine().TryGetSubsystem<PhysicsSystem>();
    if (!system) return;
    PhysicsWorld& world = system->GetWorld();
    try {
        // Copied by value before the swap, so that it still holds the old settings once
        // SetBroadphase has run.
        const BroadphaseSettings previous = world.GetSettings().Broadphase;
        world.SetBroadphase(_broadphase);
        _previous = previous;
        _applied = true;
    } catch (const std::invalid_argument& e) {
        // Bounds the file got wrong: the field plays on with the broadphase it had.
        platform::log::Log::Error("physics field on \"{}\": {}", GetGameObject().GetName(), e.what());
    }
}

void PhysicsField::OnDisable() {
    if (!_applied) return;
    _applied = false;
    if (auto* system = GetEngine().TryGetSubsystem<PhysicsSystem>())
        system->GetWorld().SetBroadphase(_previous);
}

} // namespace platform::physics

#pragma once

// The physics settings a level chooses for its own field: which broadphase finds the overlapping
// pairs, and within which bounds. A field of hundreds of slow walkers between fixed walls pairs
// them faster with sorted box ends than with a tree, so the choice is the level's, written in its
// file. The world takes it when the component is enabled and goes back to what it had when the
// component goes (the level is unloaded).

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace platform::physics {

class PhysicsField final : public scene::Component {
public:
    const BroadphaseSettings& GetBroadphase() const { return _broadphase; }

    void Fields(scene::FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    BroadphaseSettings _broadphase;
    BroadphaseSettings _previous;
    bool _applied = false;
};

} // namespace platform::physics

#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace utils {

/// Destroys its whole scene object `LifeTime` seconds of scaled game time after it is created.
/// Destroying or deactivating the object earlier cancels the wait.
class DestroyInTime final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    void Awake() override;
    /// The routine started at creation: wait, then destroy the object.
    platform::time::Routine Destructor();

    float LifeTime = 1.0f;
};

} // namespace utils

#pragma once
// The shot's haptics and trace lines, written the same way by every system that needs them.

#include "game/components/BallRemoval.h"
#include "game/components/BulletComponents.h"
#include "platform/ecs/World.h"
#include "platform/haptics/Haptics.h"
#include "platform/trace/Trace.h"
#include "vibration/VibroSettings.h"

namespace game {

/// Haptic feedback of `kind`, only while the player's vibration setting is on.
inline void PlayFeedback(platform::haptics::HapticKind kind) {
    if (vibration::VibroSettings::VibroEnabled) platform::haptics::Haptics::Get().Play(kind);
}

/// Asks for `ball` to be returned to the pool, remembering why.
inline void RequestBallRemoval(ecs::World& world, ecs::Entity ball, BallRemoval reason) {
    world.Get<DestroyBullet>(ball);
    world.Get<DestroyBulletReason>(ball).Reason = reason;
}

// Trace lines are built only while a trace is open: a round without one allocates nothing here.
inline void TraceShot(float angleDegrees) {
    platform::Trace& trace = platform::Trace::Get();
    if (trace.IsOpen()) trace.Emit("shot", {{"angle", angleDegrees}});
}

inline void TraceMultiply(bool gate, int amount, int copies) {
    platform::Trace& trace = platform::Trace::Get();
    if (trace.IsOpen())
        trace.Emit("multiply", {{"by", gate ? "gate" : "pad"}, {"amount", amount}, {"copies", copies}});
}

inline void TraceBallRemoved(BallRemoval reason) {
    platform::Trace& trace = platform::Trace::Get();
    if (trace.IsOpen()) trace.Emit("ball", {{"op", "removed"}, {"reason", BallRemovalName(reason)}});
}

} // namespace game

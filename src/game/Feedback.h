#pragma once
// Haptics and trace lines of the game, in one place so every system and template gives them the
// same way: haptics only while the player allows them, trace lines only while a trace is being
// written (building the line would otherwise allocate in every frame of a round).

#include "game/components/BallRemoval.h"
#include "game/components/BulletComponents.h"
#include "levels/ProgressionInfo.h"
#include "platform/ecs/World.h"
#include "platform/haptics/Haptics.h"
#include "platform/trace/Trace.h"
#include "vibration/VibroSettings.h"

#include <string_view>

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

/// `enemy` line: op "spawned", "hit", "killed", "returned" or "destroyed".
inline void TraceEnemy(std::string_view op, bool fat) {
    if (platform::Trace::Get().IsOpen()) platform::Trace::Get().Emit("enemy", {{"op", op}, {"fat", fat}});
}

/// `round` line with the 1-based number of the level being played.
inline void TraceRound(std::string_view result) {
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit(
            "round", {{"result", result},
                      {"level", static_cast<long long>(levels::ProgressionInfo::CurrentLevel) + 1}});
}

} // namespace game

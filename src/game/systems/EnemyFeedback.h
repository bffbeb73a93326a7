#pragma once
// Haptics and trace lines of the enemy systems, in one place so every system gives them the same
// way: haptics only when the player allows them, trace lines only when a trace is being written
// (building the line would otherwise allocate in every frame of a round).

#include "levels/ProgressionInfo.h"
#include "platform/haptics/Haptics.h"
#include "platform/trace/Trace.h"
#include "vibration/VibroSettings.h"

#include <string_view>

namespace game {

inline void PlayHaptic(platform::haptics::HapticKind kind) {
    if (vibration::VibroSettings::VibroEnabled) platform::haptics::Haptics::Get().Play(kind);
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

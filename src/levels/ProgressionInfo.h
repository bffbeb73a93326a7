#pragma once

#include <cstdint>

namespace levels {

/// The player's progress: how many levels have been completed, kept in the preferences store.
class ProgressionInfo {
public:
    ProgressionInfo() = delete;

    static constexpr const char* CURRENT_LEVEL_SAVE_KEY = "rq_current_level";
    /// The most levels a player can complete: far beyond any real play, and far enough from the
    /// int limit that the level numbers shown and reported (CurrentLevel + 1) never overflow.
    static constexpr std::int32_t MaxLevel = 1'000'000'000;

    /// Levels completed so far; 0 until loaded or changed. Read and written directly by the game.
    static inline std::int32_t CurrentLevel = 0;

    /// CurrentLevel = the stored value, or 0 when there is none (an unsaved change is dropped). A
    /// stored value outside 0 to MaxLevel gives one warning and the nearest of the two.
    static void Load();
    /// One more level completed (held at MaxLevel), then Save.
    static void CompleteLevel();
    /// Stores CurrentLevel and flushes the store, so the value survives a kill right after.
    static void Save();
};

} // namespace levels

#pragma once

#include <cstdint>

namespace levels {

/// The player's progress: how many levels have been completed, kept in the preferences store.
class ProgressionInfo {
public:
    ProgressionInfo() = delete;

    static constexpr const char* CURRENT_LEVEL_SAVE_KEY = "rq_current_level";

    /// Levels completed so far; 0 until loaded or changed. Read and written directly by the game.
    static inline std::int32_t CurrentLevel = 0;

    /// CurrentLevel = the stored value, or 0 when there is none (an unsaved change is dropped).
    static void Load();
    /// Stores CurrentLevel and flushes the store, so the value survives a kill right after.
    static void Save();
};

} // namespace levels

#pragma once

#include "toggle/PersistedToggle.h"

namespace vibration {

/// The player's haptic feedback switch, kept in the preferences store under "vibro_enabled" (1 on,
/// 0 off, missing means on) and mirrored in the process-wide `VibroEnabled`, which every request
/// for haptic feedback in the game tests first.
class VibroSettings final : public toggle::PersistedToggle {
public:
    static constexpr const char* SaveKey = "vibro_enabled";

    /// Whether haptic feedback is on; false until a settings object has loaded. Setting it
    /// directly does not save.
    static inline bool VibroEnabled = false;
    static constexpr toggle::Switch Process{[] { return VibroEnabled; }, [](bool on) { VibroEnabled = on; }};

    /// Loads the stored flag.
    VibroSettings() : PersistedToggle(SaveKey, Process) {}

    /// Sets both flags, then saves.
    void SetVibro(bool enabled) { Set(enabled); }
};

} // namespace vibration

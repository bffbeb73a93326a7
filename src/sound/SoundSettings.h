#pragma once

#include "toggle/PersistedToggle.h"

namespace sound {

/// The player's sound switch, kept in the preferences store under "sound_enabled" (1 on, 0 off,
/// missing means on). The process-wide value is the audio service's own switch, so the platform's
/// callers of the service (UI buttons) obey it as the game's do; it is off until a settings object
/// has loaded.
class SoundSettings final : public toggle::PersistedToggle {
public:
    static constexpr const char* SaveKey = "sound_enabled";

    /// Whether sound plays, for the whole process.
    static bool IsSoundEnabled();
    /// Sets the process-wide value without saving it.
    static void SetSoundEnabled(bool enabled);
    static constexpr toggle::Switch Process{&IsSoundEnabled, &SetSoundEnabled};

    /// Loads the stored flag.
    SoundSettings() : PersistedToggle(SaveKey, Process) {}

    /// Sets both flags, then saves.
    void SetSound(bool enabled) { Set(enabled); }
};

} // namespace sound

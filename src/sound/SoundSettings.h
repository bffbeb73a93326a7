#pragma once

namespace sound {

/// The player's sound switch, kept in the preferences store under "sound_enabled" (1 on, 0 off,
/// missing means on). The process-wide value is the audio service's own switch, so the platform's
/// callers of the service (UI buttons) obey it as the game's do; it is off until a settings object
/// has loaded.
class SoundSettings {
public:
    static constexpr const char* SaveKey = "sound_enabled";

    /// Whether sound plays, for the whole process.
    static bool IsSoundEnabled();
    /// Sets the process-wide value without saving it.
    static void SetSoundEnabled(bool enabled);

    /// Loads the stored flag.
    SoundSettings() { Load(); }

    /// Reads the stored value (1 when missing, held to 0 or 1 with a warning); 1 means on. Sets both flags.
    void Load();
    /// Sets both flags, then saves.
    void SetSound(bool enabled);
    /// Stores this object's flag as 1 or 0 and flushes the store.
    void Save();

    bool IsEnabled() const { return _soundEnabled; }

private:
    bool _soundEnabled = false;
};

} // namespace sound

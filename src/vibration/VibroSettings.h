#pragma once

namespace vibration {

/// The player's haptic feedback switch, kept in the preferences store under "vibro_enabled" (1 on,
/// 0 off, missing means on) and mirrored in the process-wide `VibroEnabled`, which every request
/// for haptic feedback in the game tests first.
class VibroSettings {
public:
    static constexpr const char* SaveKey = "vibro_enabled";

    /// Whether haptic feedback is on; false until a settings object has loaded. Setting it
    /// directly does not save.
    static inline bool VibroEnabled = false;

    /// Loads the stored flag.
    VibroSettings() { Load(); }

    /// Reads the stored value (1 when missing, held to 0 or 1 with a warning); 1 means on. Sets both flags.
    void Load();
    /// Sets both flags, then saves.
    void SetVibro(bool enabled);
    /// Stores this object's flag as 1 or 0 and flushes the store.
    void Save();

    bool IsEnabled() const { return _vibroEnbaled; }

private:
    bool _vibroEnbaled = false;
};

} // namespace vibration

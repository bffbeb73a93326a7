#pragma once
// An on/off setting of the player's, kept in the preferences store and mirrored in a process-wide
// switch that the code it governs reads (the sound and the vibration settings are two of them).

#include "core/ASOInstaller.h"
#include "core/IContainer.h"

#include <memory>

namespace toggle {

/// The process-wide value a setting mirrors: where it is read and written.
struct Switch {
    bool (*Get)();
    void (*Set)(bool);
};

/// The setting under `key` in the preferences store: 1 on, 0 off, missing means on; a value out of
/// range is held to 0 or 1 with a warning. Loading or setting it sets the process-wide switch too.
class PersistedToggle {
public:
    /// Loads the stored flag.
    PersistedToggle(const char* key, Switch process);

    /// Reads the stored value and sets both flags.
    void Load();
    /// Sets both flags, then saves.
    void Set(bool enabled);
    /// Stores this object's flag as 1 or 0 and flushes the store.
    void Save();

    bool IsEnabled() const { return _enabled; }
    const char* GetKey() const { return _key; }
    const Switch& GetSwitch() const { return _switch; }

private:
    const char* _key;
    Switch _switch;
    bool _enabled = false;
};

/// Binds a new `Setting` (which loads the stored flag) under its own type; the container owns it.
template <class Setting>
class ToggleInstaller : public core::ASOInstaller {
public:
    void Install(core::IContainer& container) override {
        container.Bind<Setting>(std::make_unique<Setting>());
    }
};

} // namespace toggle

/*
 * Keeps a flag in step in three places: the member, the process-wide switch and the store. Loading
 * copies from the store to the other two; setting writes those two first, then stores and flushes.
 */
#include "toggle/PersistedToggle.h"

#include "platform/prefs/Prefs.h"

namespace toggle {

PersistedToggle::PersistedToggle(const char* key, Switch process) : _key(key), _switch(process) {
    Load();
}

void PersistedToggle::Load() {
    const int stored = platform::prefs::Prefs::Get().GetIntInRange(_key, 1, 0, 1);
    _enabled = stored == 1;
    _switch.Set(_enabled);
}

void PersistedToggle::Set(bool enabled) {
    _enabled = enabled;
    _switch.Set(enabled);
    Save();
}

void PersistedToggle::Save() {
    auto& prefs = platform::prefs::Prefs::Get();
    prefs.SetInt(_key, _enabled ? 1 : 0);
    prefs.Flush();
}

} // namespace toggle

/*
 * Moves an on/off flag between the preferences store and two in-memory copies that are set
 * together.
 */
#include "vibration/VibroSettings.h"

#include "platform/prefs/Prefs.h"

namespace vibration {

void VibroSettings::Load() {
    const int stored = platform::prefs::Prefs::Get().GetIntInRange(SaveKey, 1, 0, 1);
    _vibroEnbaled = stored == 1;
    VibroEnabled = stored == 1;
}

void VibroSettings::SetVibro(bool enabled) {
    _vibroEnbaled = enabled;
    VibroEnabled = enabled;
    Save();
}

// Stores the member copy, so a value assigned directly to VibroEnabled is not what gets written.
void VibroSettings::Save() {
    auto& prefs = platform::prefs::Prefs::Get();
    prefs.SetInt(SaveKey, _vibroEnbaled ? 1 : 0);
    prefs.Flush();
}

} // namespace vibration

#include "levels/ProgressionInfo.h"

#include "platform/prefs/Prefs.h"

namespace levels {

void ProgressionInfo::Load() {
    CurrentLevel = platform::prefs::Prefs::Get().GetInt(CURRENT_LEVEL_SAVE_KEY, 0);
}

void ProgressionInfo::Save() {
    auto& prefs = platform::prefs::Prefs::Get();
    prefs.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
    prefs.Flush();
}

} // namespace levels

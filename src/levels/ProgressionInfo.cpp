#include "levels/ProgressionInfo.h"

#include "platform/prefs/Prefs.h"

namespace levels {

void ProgressionInfo::Load() {
    CurrentLevel = platform::prefs::Prefs::Get().GetIntInRange(CURRENT_LEVEL_SAVE_KEY, 0, 0, MaxLevel);
}

void ProgressionInfo::CompleteLevel() {
    // CurrentLevel is written directly elsewhere too: whatever it holds, the next one is in range.
    CurrentLevel = CurrentLevel < 0 ? 1 : CurrentLevel >= MaxLevel ? MaxLevel : CurrentLevel + 1;
    Save();
}

void ProgressionInfo::Save() {
    auto& prefs = platform::prefs::Prefs::Get();
    prefs.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
    prefs.Flush();
}

} // namespace levels

/*
 * Keeps one level's best stars and share as two integers in the shared preferences store, each key
 * being a fixed prefix followed by the level number.
 */
#include "progression/BestRecord.h"

#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <string>

namespace progression {

BestRecord BestRecord::Load(int level) {
    const platform::prefs::Prefs& prefs = platform::prefs::Prefs::Get();
    const std::string suffix = std::to_string(level);
    BestRecord best;
    // Clamped on reading, so a stored 7 loads as 3 stars; Set writes its fields as they are.
    best.Stars = std::clamp(prefs.GetInt(STARS_SAVE_KEY + suffix, 0), 0, 3);
    best.Permille = std::clamp(prefs.GetInt(SHARE_SAVE_KEY + suffix, 0), 0, 1000);
    return best;
}

void BestRecord::Set(int level) const {
    platform::prefs::Prefs& prefs = platform::prefs::Prefs::Get();
    const std::string suffix = std::to_string(level);
    prefs.SetInt(STARS_SAVE_KEY + suffix, Stars);
    prefs.SetInt(SHARE_SAVE_KEY + suffix, Permille);
}

} // namespace progression

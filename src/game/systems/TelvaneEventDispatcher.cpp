/*
 * Turns entered round states into analytics calls. The checks form one chain, so a start takes
 * precedence over a finish and a win over a loss or restart. Both level texts share one string, so
 * a returned reference holds its value only until the next call.
 */
#include "game/systems/TelvaneEventDispatcher.h"

#include "levels/ProgressionInfo.h"
#include "platform/analytics/Analytics.h"

namespace game {

const std::string& TelvaneEventDispatcher::CurrentLevel() {
    // Widening before the addition keeps the largest int from overflowing; a stored 4 gives "5".
    _text = std::to_string(static_cast<long long>(levels::ProgressionInfo::CurrentLevel) + 1);
    return _text;
}

const std::string& TelvaneEventDispatcher::SavedLevel() {
    _text = std::to_string(levels::ProgressionInfo::CurrentLevel);
    return _text;
}

void TelvaneEventDispatcher::Run() {
    auto& analytics = platform::analytics::Analytics::Get();
    if (!_enterGamePlay.IsEmpty())
        analytics.LevelStarted(CurrentLevel());
    else if (!_roundCompletedEnter.IsEmpty())
        analytics.LevelFinished(true, 0.0f, SavedLevel());
    else if (!_roundFailedEnter.IsEmpty() || !_roundRestartEnter.IsEmpty())
        analytics.LevelFinished(false, 0.0f, SavedLevel());
}

} // namespace game

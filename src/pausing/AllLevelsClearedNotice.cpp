/*
 * Decides, whenever its object is enabled, whether the notice below it is active, and marks it as
 * said in the preferences the first time it is due. The key is written and flushed before the view
 * is activated, and every later enable finds it and hides the view.
 */
#include "pausing/AllLevelsClearedNotice.h"

#include "levels/ProgressionInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/trace/Trace.h"

namespace pausing {

void AllLevelsClearedNotice::OnEnable() {
    // With no view the method leaves before the key is written, so the single showing is not used
    // up.
    auto* view = _view.TryGet();
    if (!view) return;
    const levels::LevelsCollection* list = _levels.TryGet();
    platform::prefs::Prefs& prefs = platform::prefs::Prefs::Get();
    // The number of completed levels has just become the length of the list: the tenth of ten won.
    const bool due =
        list && !list->Levels.empty() &&
        levels::ProgressionInfo::CurrentLevel == static_cast<std::int32_t>(list->Levels.size()) &&
        !prefs.HasKey(SAVE_KEY);
    if (due) {
        prefs.SetInt(SAVE_KEY, 1);
        prefs.Flush();
        if (platform::Trace::Get().IsOpen())
            platform::Trace::Get().Emit("progress", {{"op", "all levels cleared"}});
    }
    view->GetGameObject().SetActive(due);
}

void AllLevelsClearedNotice::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_view", _view, platform::scene::Required);
    v.Field("_levels", _levels, platform::scene::Required);
}

} // namespace pausing

/*
 * Copies the configured frame rate to the engine's clock once, in Awake, and then drops the
 * component.
 */
#include "core/FPSLocker.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

namespace core {

void FPSLocker::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_targetFPS", _targetFPS, {1, 1000});
    v.Field("_lockInEditor", _lockInEditor);
}

void FPSLocker::Awake() {
    platform::time::Clock& clock = GetSceneManager().GetClock();
    clock.SetVSyncCount(0);
    clock.SetTargetFrameRate(_targetFPS);
    // Must stay last, as members should not be used once removal is requested.
    GetGameObject().RemoveComponent(*this);
}

} // namespace core

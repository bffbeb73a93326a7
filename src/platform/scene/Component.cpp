/*
 * Connects a component to the services of its scene: enabling and idling go to the scene manager,
 * delayed calls and routines to its scheduler. Scheduled work carries the component's instance key
 * as owner, which is how the cancel and stop methods find it again. Nearly everything here reaches
 * through _owner, so the component must already belong to a game object.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "platform/log/Log.h"

namespace platform::scene {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}
SceneManager& Component::GetSceneManager() const {
    return _owner->GetSceneManager();
}
app::Engine& Component::GetEngine() const {
    return GetSceneManager().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the manager, which is told only after the flag
    // has changed.
    if (_enabled == enabled) return;
    _enabled = enabled;
    GetSceneManager().EnableChanged(*this);
}

void Component::SetUpdateIdle(bool idle) {
    if (_updateIdle == idle) return;
    _updateIdle = idle;
    // Going idle is noticed by the walk itself; waking up must put it back in scene order.
    if (!idle && _owner) GetSceneManager().Enlist(*this);
}

bool Component::Invoke(std::string_view method, float delay) {
    // An interval of 0 stands for a single call.
    return InvokeRepeating(method, delay, 0.0f);
}

bool Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    const TypeInfo* type = TryGetTypeInfo();
    // Checked before scheduling, so a wrong name fails at the call and not after the delay.
    if (!type || !type->Methods.TryGet(method)) {
        platform::log::Log::Error("Invoke: {} on \"{}\" has no method \"{}\" that can be called by name",
                                  GetTypeName(), _owner->GetName(), method);
        return false;
    }
    // The callbacks hold a reference instead of `this`, since the component may be destroyed
    // before the delay ends.
    RefBase self(this);
    time::CallbackSettings settings;
    settings.Delay = time::DurationSeconds(delay);
    settings.RepeatInterval = time::DurationSeconds(interval);
    settings.Base = time::TimeBase::Scaled;
    settings.Owner = GetInstanceKey();
    GetSceneManager().GetScheduler().Schedule(
        settings,
        [self, name = std::string(method)] {
            if (Object* o = self.TryGetObject()) InvokeMethod(*o, name);
        },
        [self] { return self.IsAlive(); });
    return true;
}

void Component::CancelInvoke() {
    GetSceneManager().GetScheduler().CancelOwner(GetInstanceKey());
}

bool Component::IsInvoking() const {
    return GetSceneManager().GetScheduler().HasOwnerEntries(GetInstanceKey());
}

time::RoutineId Component::StartRoutine(time::Routine routine) {
    RefBase self(this);
    // Routines stop with their object: when it is destroyed or leaves the active hierarchy.
    return GetSceneManager().GetScheduler().Start(
        std::move(routine),
        [self] {
            auto* c = static_cast<Component*>(self.TryGetObject());
            // Tests the object's activity, not the component's own enabled flag, so
            // SetEnabled(false) does not make this condition fail.
            return c && c->GetGameObject().IsActiveInHierarchy();
        },
        GetInstanceKey());
}

void Component::StopRoutine(time::RoutineId id) {
    GetSceneManager().GetScheduler().Stop(id);
}
void Component::StopAllRoutines() {
    GetSceneManager().GetScheduler().StopOwner(GetInstanceKey());
}

} // namespace platform::scene

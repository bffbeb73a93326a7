#pragma once
// Base of every scene component. The frame calls the hooks below in a fixed order; the
// activation rules are the usual ones of a scene engine:
// - Awake once, when the component first exists on an object that is active in the hierarchy
//   (at once for AddComponent on an active object; on first activation otherwise);
// - OnEnable / OnDisable whenever "enabled and object active in hierarchy" becomes true / false;
// - Start once, before the first fixed step or Update after it became active and enabled;
// - FixedUpdate, Update, LateUpdate while active and enabled and started;
// - OnDestroy at the end of the frame it was destroyed in (if it was awoken).
// Subsystems (physics, pointer input) add their own virtual hooks here.

#include "platform/scene/Object.h"
#include "platform/scene/PointerEventData.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::app {
class Engine;
}
namespace platform::physics {
class Collider;
struct Collision;
} // namespace platform::physics

namespace platform::scene {

class FieldVisitor;
class GameObject;
class Transform;
class SceneManager;

class Component : public Object {
public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After a fixed step: `other` began to overlap a trigger of this object, or a trigger of this
    /// object began to overlap `other`.
    virtual void OnTriggerEnter(physics::Collider& other) { (void)other; }
    /// After a fixed step: a solid contact between a collider of this object and another began.
    virtual void OnCollisionEnter(const physics::Collision& collision) { (void)collision; }
    /// The primary pointer went down / up on this object (a UI element of it under the pointer,
    /// or its collider hit by the main camera's ray); a click is an up over the object pressed.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    /// Whether a UI object with this component takes pointer events itself instead of passing
    /// them to its parent (buttons and sliders do; 3D objects always get them).
    virtual bool HandlesPointerEvents() const { return false; }
    /// The serialized fields of the type; see FieldVisitor.
    virtual void Fields(FieldVisitor&) {}

    GameObject& GetGameObject() const { return *_owner; }
    Transform& GetTransform() const;
    SceneManager& GetSceneManager() const;
    /// The engine that runs this component's scene.
    app::Engine& GetEngine() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, in a running scene, not destroyed.
    bool IsActiveAndEnabled() const { return _live; }
    bool IsStarted() const { return _started; }
    bool IsDestroyPending() const { return _destroyPending; }

    /// Calls the method registered under `method` (see MethodList) after `delay` scaled seconds,
    /// unless this component is destroyed first. False when the type has no such method.
    bool Invoke(std::string_view method, float delay);
    /// Like Invoke, then again every `interval` seconds until cancelled.
    bool InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke();
    bool IsInvoking() const;

    /// Starts a routine that stops when this component is destroyed or deactivated.
    time::RoutineId StartRoutine(time::Routine routine);
    void StopRoutine(time::RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* TryGetComponent() const;

protected:
    Component() = default;
    /// An idle component is left out of the Update walk until it says it is busy again, so a
    /// type whose Update has nothing to do most of the time costs nothing then.
    void SetUpdateIdle(bool idle);
    bool IsUpdateIdle() const { return _updateIdle; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Scene;
    friend class SceneLoader;
    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false; // OnEnable has run and OnDisable has not
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _updateIdle = false;
    std::uint8_t _hooks = 0xFF; // the frame hooks its type overrides (all of them if unknown)
    std::uint8_t _walked = 0;   // the hook walks that list it
};

} // namespace platform::scene

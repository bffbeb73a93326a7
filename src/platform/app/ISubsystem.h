#pragma once

namespace platform::scene {
class Scene;
}

namespace platform::app {

/// An engine service with hooks at fixed points of the frame (physics, navigation, tweens,
/// animation, particles, rendering, UI, input). Hooks run in registration order.
class ISubsystem {
public:
    virtual ~ISubsystem() = default;
    /// Step 1: poll the input source and fill this frame's pointer and key state.
    virtual void BeginFrame() {}
    /// Step 3, once per fixed step, after the components' FixedUpdate (physics steps here).
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    /// Step 4: pointer and UI events queued by input.
    virtual void DispatchEvents() {}
    /// Step 6, after routines and delayed calls (tweens, animation, navigation, particles).
    virtual void LateFrame(float deltaTime) { (void)deltaTime; }
    /// Step 7, after LateUpdate; not called in headless runs.
    virtual void Render() {}
    /// Step 8, after the deferred destroys and scene changes.
    virtual void EndFrame() {}
    /// Before the objects of a scene are destroyed by an unload or a replacing load.
    virtual void OnSceneUnloading(scene::Scene& scene) { (void)scene; }
    /// A window closed, a quit key: the loop ends after this frame.
    virtual bool IsQuitRequested() const { return false; }
};

} // namespace platform::app

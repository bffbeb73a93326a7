#pragma once
// Turns the frame's primary pointer into pointer-down / up / click (and drag) events. The UI
// comes first: the top-most canvas with an enabled raycaster that has an element under the
// pointer takes it, and the nearest element up its parents that handles pointers gets the
// events. When no UI element is hit, a ray from the main camera is cast into the 3D world
// through `IWorldPointerTargets` (the physics world's ray cast, plugged in by the app). A click
// goes to the target pressed if the pointer is released over the same target.

#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/ui/Element.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::ui {

class Canvas;

/// The 3D side of pointer events: finds what a camera ray hits and delivers events to it.
class IWorldPointerTargets {
public:
    virtual ~IWorldPointerTargets() = default;
    /// The id of the nearest pointer-receiving object hit by `ray`, or nothing.
    virtual std::optional<std::uint64_t> Raycast(const platform::render::Ray& ray) = 0;
    /// Delivers an event; the target may be gone by then, in which case nothing happens.
    virtual void Send(std::uint64_t target, const PointerEvent& event) = 0;
};

class PointerDispatcher {
public:
    /// Canvases to ask, in any order (sorted by SortOrder on each dispatch); not owned.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// The world side; null turns 3D pointer events off. Not owned.
    void SetWorldTargets(IWorldPointerTargets* world) { _world = world; }

    /// Dispatches this frame's pointer edges. `camera` (null: none) casts the 3D ray through a
    /// display of `displaySize` pixels. Layout must be current.
    void Dispatch(const platform::input::PointerState& pointer, const platform::render::CameraView* camera,
                  glm::vec2 displaySize);

    /// The UI element under `point` that would get its events (the handler), or null.
    Element* FindUiTarget(glm::vec2 point, Element** hit = nullptr) const;
    /// Whether any enabled canvas has a raycast target under `point`.
    bool IsOverUi(glm::vec2 point) const;

private:
    void SortCanvases() const;

    mutable std::vector<Canvas*> _canvases;
    IWorldPointerTargets* _world = nullptr;
    ElementRef _pressedUi;
    std::optional<std::uint64_t> _pressedWorld;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
};

} // namespace platform::ui

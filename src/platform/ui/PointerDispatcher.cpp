/*
 * Remembers a press across frames and routes the pointer's edges to the target chosen when it went
 * down, a UI element or a world object. The search goes from the highest SortOrder down, then from
 * the hit element up its parents. The release goes to the pressed target wherever the pointer is
 * by then, while a click also needs a new hit test to find that same target. The pressed element
 * is held by a weak reference, since it may be destroyed between events.
 */
#include "platform/ui/PointerDispatcher.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform::ui {

void PointerDispatcher::AddCanvas(Canvas* canvas) {
    if (canvas && std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end())
        _canvases.push_back(canvas);
}

void PointerDispatcher::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void PointerDispatcher::SortCanvases() const {
    // Insertion sort: stable, and unlike std::stable_sort it never allocates (a handful of canvases).
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i];
        std::size_t j = i;
        // Only a strictly greater SortOrder moves, so canvases of equal order keep their places,
        // and the search from the back asks the last of them first.
        for (; j > 0 && _canvases[j - 1]->SortOrder > c->SortOrder; --j)
            _canvases[j] = _canvases[j - 1];
        _canvases[j] = c;
    }
}

Element* PointerDispatcher::FindUiTarget(glm::vec2 point, Element** hitOut) const {
    SortCanvases();
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        Element* hit = (*it)->Raycast(point);
        if (hit == nullptr) continue;
        if (hitOut) *hitOut = hit;
        for (Element* e = hit; e != nullptr; e = e->GetParent())
            if (e->HandlesPointer()) return e;
        return nullptr; // something blocks the pointer, but nobody listens
    }
    if (hitOut) *hitOut = nullptr;
    return nullptr;
}

bool PointerDispatcher::IsOverUi(glm::vec2 point) const {
    Element* hit = nullptr;
    FindUiTarget(point, &hit);
    return hit != nullptr;
}

void PointerDispatcher::Dispatch(const platform::input::PointerState& pointer,
                                 const platform::render::CameraView* camera, glm::vec2 displaySize) {
    const glm::vec2 position = pointer.Position;
    auto worldHit = [&]() -> std::optional<std::uint64_t> {
        if (_world == nullptr || camera == nullptr) return std::nullopt;
        return _world->Raycast(camera->ScreenPointToRay(position, displaySize));
    };

    if (pointer.WentDown) {
        _pressPosition = position;
        _pressedUi = {};
        _pressedWorld.reset();
        Element* hit = nullptr;
        Element* target = FindUiTarget(position, &hit);
        const PointerEvent down{PointerEventKind::Down, position, position};
        if (target != nullptr) {
            // The reference is taken before the call because handling the press may destroy the
            // element.
            _pressedUi = target->GetRef();
            target->OnPointer(down);
        } else if (hit == nullptr) {
            // The ray is cast only when no element was hit at all; one that blocks without a
            // handler still shields the world.
            _pressedWorld = worldHit();
            if (_pressedWorld) _world->Send(*_pressedWorld, down);
        }
    } else if (pointer.IsDown && position != _lastPosition) {
        // Drags go to a pressed UI element only; world targets get down, up and click.
        if (Element* pressed = _pressedUi.Get())
            pressed->OnPointer({PointerEventKind::Drag, position, _pressPosition});
    }

    // This is a separate test from the press above, so a tap that starts and ends within one frame
    // still gives down, up and click in a single call.
    if (pointer.WentUp) {
        const PointerEvent up{PointerEventKind::Up, position, _pressPosition};
        const PointerEvent click{PointerEventKind::Click, position, _pressPosition};
        if (Element* pressed = _pressedUi.Get()) {
            pressed->OnPointer(up);
            // The press may have destroyed or hidden it; ask again where the pointer is now.
            if (_pressedUi.Get() == pressed && FindUiTarget(position) == pressed) pressed->OnPointer(click);
        } else if (_pressedWorld) {
            _world->Send(*_pressedWorld, up);
            Element* hit = nullptr;
            FindUiTarget(position, &hit);
            // The pressed id is known to be set here, so a ray that hits nothing compares unequal
            // and gives no click.
            if (hit == nullptr && worldHit() == _pressedWorld) _world->Send(*_pressedWorld, click);
        }
        _pressedUi = {};
        _pressedWorld.reset();
    }
    _lastPosition = position;
}

} // namespace platform::ui

#pragma once
// A UI surface over the whole display: lays its tree out from the reference resolution, draws it
// into the renderer's overlay and answers which element is under a point. `RaycasterEnabled`
// is the canvas's pointer raycaster switch: a canvas can stay visible yet let taps through.

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Element.h"

#include <memory>
#include <vector>

namespace platform::ui {

class Canvas {
public:
    Canvas();

    bool Enabled = true;          ///< drawn at all
    bool RaycasterEnabled = true; ///< its elements receive the pointer
    int SortOrder = 0;            ///< higher is drawn later and hit first
    float Alpha = 1.0f;
    CanvasScaler Scaler;

    /// The element filling the display; everything the canvas shows hangs below it.
    Element& GetRoot() { return _root; }
    const Element& GetRoot() const { return _root; }

    /// Creates an element owned by the canvas under `parent` (the root when null).
    template <typename T, typename... Args>
    T& Create(Element* parent, Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *element;
        ref.SetParent(parent ? parent : &_root);
        _owned.push_back(std::move(element));
        return ref;
    }
    /// Destroys an element the canvas created (its children are detached, not destroyed).
    void Destroy(Element& element);

    /// Lays the tree out for a display of `displaySize` pixels.
    void Layout(glm::vec2 displaySize);
    float GetScaleFactor() const { return _scale; }

    /// Draws the active tree, parents before children, siblings in order.
    void Draw(platform::render::QuadList& quads, platform::render::Font* defaultFont) const;

    /// The top-most enabled raycast target under `point` (display pixels), or null; always null
    /// while the canvas or its raycaster is disabled.
    Element* Raycast(glm::vec2 point) const;

private:
    Canvas(const Canvas&) = delete;

    Element _root;
    std::vector<std::unique_ptr<Element>> _owned;
    float _scale = 1.0f;
};

/// Draws one element tree (used by canvases and by scene UI).
void DrawTree(const Element& element, DrawContext& context);
/// The top-most enabled, active raycast target of the tree under `point`, or null.
Element* RaycastTree(const Element& element, glm::vec2 point);

} // namespace platform::ui

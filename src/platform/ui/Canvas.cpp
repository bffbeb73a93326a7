/*
 * Runs layout, drawing and hit testing over one element tree below the root. Layout stores the
 * scale that Draw passes on, so it must run before drawing and again when the display size
 * changes. Hit testing visits elements in the reverse of drawing order, so the one drawn last
 * wins.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform::ui {

Canvas::Canvas() : _root("Canvas") {
    _root.Layout = RectTransform::Stretch();
}

void Canvas::Destroy(Element& element) {
    // Erasing the owner leaves the caller's reference dangling; an element this canvas does not
    // own matches nothing.
    std::erase_if(_owned, [&](const std::unique_ptr<Element>& e) { return e.get() == &element; });
}

void Canvas::Layout(glm::vec2 displaySize) {
    _scale = Scaler.GetScaleFactor(displaySize);
    _root.LayoutTree({0.0f, 0.0f, displaySize.x, displaySize.y}, _scale);
}

void DrawTree(const Element& element, DrawContext& context) {
    if (!element.Active) return;
    // Enabled hides this element alone, while Active above cuts off its whole subtree.
    if (element.Enabled) element.Draw(context);
    for (const Element* child : element.GetChildren())
        DrawTree(*child, context);
}

void Canvas::Draw(platform::render::QuadList& quads, platform::render::Font* defaultFont) const {
    if (!Enabled || Alpha <= 0.0f) return;
    DrawContext context{quads, _scale, defaultFont, Alpha};
    DrawTree(_root, context);
}

Element* RaycastTree(const Element& element, glm::vec2 point) {
    if (!element.Active) return nullptr;
    // Later children are drawn on top, so they are asked first.
    const auto& children = element.GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Element* hit = RaycastTree(**it, point)) return hit;
    if (element.Enabled && element.RaycastTarget && element.GetScreenRect().Contains(point))
        return const_cast<Element*>(&element);
    return nullptr;
}

Element* Canvas::Raycast(glm::vec2 point) const {
    if (!Enabled || !RaycasterEnabled) return nullptr;
    return RaycastTree(_root, point);
}

} // namespace platform::ui

#pragma once
// A node of a UI tree: a rectangle laid out in its parent, drawn after its parent and before its
// later siblings, and hit-tested in the reverse order. Links are not owning: a canvas owns the
// elements it creates, and a scene component can own its element and hang it under another's.
// Destroying an element unlinks it from parent and children, and clears every `ElementRef` to it.

#include "platform/render/QuadList.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class Element;

/// A weak reference: reads null once the element is destroyed.
class ElementRef {
public:
    ElementRef() = default;
    Element* Get() const { return _cell ? *_cell : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ElementRef& other) const { return Get() == other.Get(); }

private:
    friend class Element;
    explicit ElementRef(std::shared_ptr<Element*> cell) : _cell(std::move(cell)) {}
    std::shared_ptr<Element*> _cell;
};

/// What drawing needs besides the element itself.
struct DrawContext {
    platform::render::QuadList& Quads;
    float Scale = 1.0f; ///< display pixels per canvas unit
    platform::render::Font* DefaultFont = nullptr;
    float Alpha = 1.0f; ///< the canvas's opacity
};

/// Receives pointer events for an element (a scene component, for example).
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointer(const PointerEvent& event) = 0;
};

class Element {
public:
    explicit Element(std::string name = {});
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    std::string Name;
    RectTransform Layout;
    bool Active = true;                 ///< inactive hides the element and its children
    bool Enabled = true;                ///< disabled hides only this element's own drawing and hit area
    bool RaycastTarget = false;         ///< hit by the pointer (blocks what is behind it)
    IPointerHandler* Handler = nullptr; ///< not owned; gets this element's pointer events

    /// Hangs this element under `parent` (null: detach) at `index` among its children (-1: last).
    void SetParent(Element* parent, int index = -1);
    Element* GetParent() const { return _parent; }
    const std::vector<Element*>& GetChildren() const { return _children; }
    bool IsActiveInHierarchy() const;

    /// Where the last layout put it, in display pixels.
    const Rect& GetScreenRect() const { return _screenRect; }
    ElementRef GetRef() const { return ElementRef(_self); }

    /// Lays this element and its descendants out inside `parent` (display pixels).
    void LayoutTree(const Rect& parent, float scale);

    /// Whether pointer events stop here (buttons, sliders, elements with a handler).
    virtual bool HandlesPointer() const { return Handler != nullptr; }
    /// Called by the dispatcher; the base forwards to `Handler`.
    virtual void OnPointer(const PointerEvent& event);
    /// Draws this element only (children are drawn by the canvas walk).
    virtual void Draw(DrawContext&) const {}

protected:
    Rect _screenRect;

private:
    Element* _parent = nullptr;
    std::vector<Element*> _children;
    std::shared_ptr<Element*> _self;
};

} // namespace platform::ui

/*
 * Keeps both halves of a tree link, the parent pointer and the parent's child list, in step, and
 * passes layout from parent to child.
 */
#include "platform/ui/Element.h"

#include <algorithm>

namespace platform::ui {

Element::Element(std::string name) : Name(std::move(name)), _self(std::make_shared<Element*>(this)) {}

// Clears the shared cell first, so every ElementRef reads null from here on. Children are not
// destroyed; they stay behind without a parent.
Element::~Element() {
    *_self = nullptr;
    SetParent(nullptr);
    for (Element* child : _children)
        child->_parent = nullptr;
}

void Element::SetParent(Element* parent, int index) {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent == nullptr) return;
    auto& siblings = parent->_children;
    // The index counts the siblings after this element was taken out: moving A in A, B, C to index
    // 1 gives B, A, C. An index out of range appends.
    if (index < 0 || index >= static_cast<int>(siblings.size()))
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin() + index, this);
}

bool Element::IsActiveInHierarchy() const {
    for (const Element* e = this; e != nullptr; e = e->_parent)
        if (!e->Active) return false;
    return true;
}

void Element::LayoutTree(const Rect& parent, float scale) {
    _screenRect = Layout.Compute(parent, scale);
    for (Element* child : _children)
        child->LayoutTree(_screenRect, scale);
}

void Element::OnPointer(const PointerEvent& event) {
    if (Handler != nullptr) Handler->OnPointer(event);
}

} // namespace platform::ui

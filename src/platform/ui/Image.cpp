/*
 * Hands the sprite to the quad list, taking rectangle and colour from virtual hooks so a subclass
 * can alter either without replacing Draw.
 */
#include "platform/ui/Image.h"

namespace platform::ui {

Image::Image(std::string name) : Element(std::move(name)) {
    RaycastTarget = true;
}

void Image::Draw(DrawContext& context) const {
    const Rect r = GetDrawRect();
    glm::vec4 color = GetDrawColor();
    color.a *= context.Alpha;
    context.Quads.AddImage(SpriteRef, r.GetMin(), r.GetMax(), color, Type, BorderScale * context.Scale,
                           FillAmount, Fill, FillFromEnd);
}

} // namespace platform::ui

/*
 * Draws the label over its optional shadow, which is queued first so the text covers it. An empty
 * value, or no font here or in the context, draws nothing.
 */
#include "platform/ui/Text.h"

namespace platform::ui {

Text::Text(std::string name, std::string value) : Element(std::move(name)), _value(std::move(value)) {}

void Text::Draw(DrawContext& context) const {
    platform::render::Font* font = FontRef ? FontRef : context.DefaultFont;
    if (font == nullptr || _value.empty()) return;
    const float size = FontSize * context.Scale;
    if (ShadowColor.a > 0.0f) {
        glm::vec4 shadow = ShadowColor;
        shadow.a *= context.Alpha;
        // The offset goes right and, with y up, down; it follows the text size, so 50 pixel text
        // gets a shift of 3 pixels each way.
        const glm::vec2 offset = glm::vec2(0.06f, -0.06f) * size;
        context.Quads.AddText(*font, _value, size, _screenRect.GetMin() + offset,
                              _screenRect.GetMax() + offset, shadow, Align, VerticalAlign);
    }
    glm::vec4 color = Color;
    color.a *= context.Alpha;
    context.Quads.AddText(*font, _value, size, _screenRect.GetMin(), _screenRect.GetMax(), color, Align,
                          VerticalAlign);
}

} // namespace platform::ui

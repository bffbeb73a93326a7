#pragma once

#include "platform/render/Font.h"
#include "platform/ui/Element.h"

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace platform::ui {

/// A text label drawn inside the element's rectangle. Not a pointer target unless asked.
class Text : public Element {
public:
    explicit Text(std::string name = {}, std::string value = {});

    platform::render::Font* FontRef = nullptr; ///< not owned; null uses the canvas's default font
    float FontSize = 64.0f;                    ///< canvas units per line
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    platform::render::TextAlign Align = platform::render::TextAlign::Center;
    platform::render::TextVerticalAlign VerticalAlign = platform::render::TextVerticalAlign::Middle;
    glm::vec4 ShadowColor{0.0f, 0.0f, 0.0f, 0.0f}; ///< a soft drop shadow when alpha > 0

    /// Replaces the text, reusing the string's storage (no allocation once it is long enough).
    void SetText(std::string_view value) { _value.assign(value.data(), value.size()); }
    const std::string& GetText() const { return _value; }

    void Draw(DrawContext& context) const override;

private:
    std::string _value;
};

} // namespace platform::ui

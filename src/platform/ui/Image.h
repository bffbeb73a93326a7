#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Element.h"

#include <glm/vec4.hpp>

namespace platform::ui {

/// A sprite or a plain colour filling the element's rectangle; `FillAmount` cuts a filled image
/// (health bars, progress).
class Image : public Element {
public:
    explicit Image(std::string name = {});

    const platform::render::Sprite* SpriteRef = nullptr; ///< not owned; null draws plain colour
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    platform::render::ImageType Type = platform::render::ImageType::Simple;
    platform::render::FillMethod Fill = platform::render::FillMethod::Horizontal;
    bool FillFromEnd = false; ///< fill from the right / top instead of the left / bottom
    float FillAmount = 1.0f;  ///< 0..1, used by filled images
    float BorderScale = 1.0f; ///< sliced borders in canvas units per sprite pixel

    void Draw(DrawContext& context) const override;

protected:
    /// The colour actually drawn (buttons tint it while pressed).
    virtual glm::vec4 GetDrawColor() const { return Color; }
    /// The rectangle actually drawn (buttons shrink it a little while pressed).
    virtual Rect GetDrawRect() const { return _screenRect; }
};

} // namespace platform::ui

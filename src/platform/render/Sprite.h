#pragma once

#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string_view>

namespace platform::render {

/// A rectangle of a texture. `Border` (left, bottom, right, top, in texture pixels) marks the
/// parts a sliced image keeps unscaled, so one small rounded sprite makes buttons of any size.
struct Sprite {
    Texture* Tex = nullptr; ///< not owned; null draws plain colour
    /// Texture coordinates of the bottom-left (x, y) and top-right (z, w) corners. Pictures are
    /// stored top row first, so a whole texture is (0, 1, 1, 0).
    glm::vec4 Uv{0.0f, 1.0f, 1.0f, 0.0f};
    glm::vec2 Size{1.0f, 1.0f}; ///< in pixels
    glm::vec4 Border{0.0f, 0.0f, 0.0f, 0.0f};
    float PixelsPerUnit = 100.0f; ///< world units a sprite renderer gives it: Size / PixelsPerUnit
};

/// The names of the sprites made in code, which sprite fields accept besides pictures under assets/.
inline constexpr std::array<std::string_view, 5> BuiltinSpriteNames{"white", "rounded", "disc", "ring",
                                                                    "hand"};

/// Sprites made in code, all in one texture so plain UI screens draw in one batch.
class BuiltinSprites {
public:
    BuiltinSprites();

    /// A white pixel: plain colour rectangles.
    const Sprite& GetWhite() const { return _white; }
    /// A white rounded rectangle with slicing borders: panels and buttons.
    const Sprite& GetRounded() const { return _rounded; }
    /// A soft white disc: target dots, particles.
    const Sprite& GetDisc() const { return _disc; }
    /// A white ring.
    const Sprite& GetRing() const { return _ring; }
    /// A pointing hand silhouette: the tutorial hint.
    const Sprite& GetHand() const { return _hand; }
    /// A sprite by its built-in name (one of BuiltinSpriteNames), or null.
    const Sprite* TryGet(std::string_view name) const;

    Texture& GetTexture() { return *_texture; }

private:
    std::unique_ptr<Texture> _texture;
    Sprite _white, _rounded, _disc, _ring, _hand;
};

} // namespace platform::render

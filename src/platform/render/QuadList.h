#pragma once
// Textured, coloured quads gathered for one frame and drawn in as few calls as the textures allow:
// consecutive quads of the same texture share one draw call. Used for the UI overlay (pixels) and
// for sprites, particles and 3D text in the world. Keeps its capacity from frame to frame.

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

namespace platform::render {

struct QuadVertex {
    glm::vec3 Position;
    glm::vec2 Uv;
    glm::vec4 Color;
    float Slot; ///< 0 samples the batch's picture, 1 its font atlas
};

/// A run of quads drawn in one call. Pictures and font atlases sit in two texture slots, so
/// images and labels interleaved on a screen share a call as long as neither texture changes.
struct QuadBatch {
    Texture* Tex = nullptr;  ///< slot 0; null: the white texture
    Texture* Font = nullptr; ///< slot 1
    bool HasTex = false;
    bool HasFont = false;
    std::uint32_t FirstQuad = 0;
    std::uint32_t QuadCount = 0;
};

/// How an image fills its rectangle.
enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical };

class QuadList {
public:
    void Clear();
    /// The sprite drawn for plain colour (a white patch of an atlas), so plain rectangles batch
    /// with that atlas's sprites; null uses a separate white texture.
    void SetWhiteSprite(const Sprite* white) { _white = white; }

    /// A quad with corners given counter-clockwise from the bottom-left, uv per `uv` (Sprite::Uv).
    void AddQuad(Texture* texture, const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color);
    /// An axis-aligned rectangle at depth 0 (UI pixels).
    void AddRect(Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color);

    /// A sprite (null: white) filling `min`..`max`: stretched, nine-sliced with the sprite's border
    /// scaled by `borderScale`, or filled to `fillAmount` (0..1) from the left or the bottom.
    void AddImage(const Sprite* sprite, glm::vec2 min, glm::vec2 max, glm::vec4 color, ImageType type,
                  float borderScale = 1.0f, float fillAmount = 1.0f, FillMethod fill = FillMethod::Horizontal,
                  bool fillFromEnd = false);

    /// Text inside `min`..`max` (pixels).
    void AddText(Font& font, std::string_view text, float pixelSize, glm::vec2 min, glm::vec2 max,
                 glm::vec4 color, TextAlign align, TextVerticalAlign vertical);
    /// Text in the world: laid out in units of `worldHeight` per line of `pixelSize`, placed by
    /// `world` (text space x right, y up, centred on the origin as `align` says).
    void AddWorldText(Font& font, std::string_view text, float characterSize, const glm::mat4& world,
                      glm::vec4 color, TextAlign align);

    const std::vector<QuadVertex>& GetVertices() const { return _vertices; }
    const std::vector<QuadBatch>& GetBatches() const { return _batches; }
    std::size_t GetQuadCount() const { return _vertices.size() / 4; }

private:
    void Begin(Texture* texture, int slot);
    void Push(const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color, float slot);

    std::vector<QuadVertex> _vertices;
    std::vector<QuadBatch> _batches;
    std::vector<GlyphQuad> _glyphs;
    const Sprite* _white = nullptr;
};

} // namespace platform::render

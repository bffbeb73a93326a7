#pragma once
// A font rasterised once into a glyph atlas (Latin-1 plus a few symbols) at one pixel size, then
// scaled: every label of a font shares one texture, so a screen of text is one batch and drawing
// text never allocates or rasterises during play. Works without a GPU: measuring and layout are
// CPU-only, the atlas uploads when first drawn.

#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// One glyph of laid-out text: a quad in text space (pixels at the requested size, y up, origin
/// at the first line's baseline start) with its atlas coordinates.
struct GlyphQuad {
    glm::vec2 Min;
    glm::vec2 Max;
    glm::vec4 Uv; ///< bottom-left (x, y) and top-right (z, w)
};

class Font {
public:
    /// The font every label uses unless told otherwise.
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Rasterises the font file at `atlasPixelSize`; null and `error` naming the file on failure.
    static std::unique_ptr<Font> Load(const std::string& path, int atlasPixelSize, std::string& error);

    /// Width and height in pixels of `text` drawn at `pixelSize` ('\n' breaks lines).
    glm::vec2 Measure(std::string_view text, float pixelSize) const;
    /// Line advance in pixels at `pixelSize`.
    float GetLineHeight(float pixelSize) const { return _lineHeight * pixelSize / _atlasSize; }
    float GetAscent(float pixelSize) const { return _ascent * pixelSize / _atlasSize; }

    /// Appends the glyphs of `text` laid out inside a box of `boxSize` pixels (origin bottom-left)
    /// with the given alignment; `out` keeps its capacity across calls.
    void Layout(std::string_view text, float pixelSize, glm::vec2 boxSize, TextAlign align,
                TextVerticalAlign vertical, std::vector<GlyphQuad>& out) const;

    Texture& GetAtlas() { return *_atlas; }
    const std::string& GetPath() const { return _path; }

private:
    struct Glyph {
        bool Present = false;
        float Advance = 0;
        glm::vec2 CellSize{0, 0}; // atlas pixels
        float OffsetX = 0;        // cell left edge relative to the pen
        glm::vec4 Uv{0, 0, 0, 0};
    };

    const Glyph* Find(char32_t c) const;
    /// Walks the glyphs of one line as drawn: each character (one the font lacks as U+FFFD, one
    /// without even that left out), kerned against the one before; calls `each(glyph, pen)` with
    /// the pen where the glyph starts and returns the pen after the last one.
    template <class Each>
    float WalkLine(std::string_view line, float scale, float pen, Each&& each) const;
    float LineWidth(std::string_view line, float scale) const;

    std::string _path;
    float _atlasSize = 1;
    float _lineHeight = 0;
    float _ascent = 0;
    std::array<Glyph, 256> _latin{};
    std::vector<std::pair<char32_t, Glyph>> _extra;
    std::vector<std::int16_t> _kerning; // 96x96 table for printable ASCII pairs
    std::unique_ptr<Texture> _atlas;
};

/// Decodes the next UTF-8 code point of `text` at `i` and advances `i` (bad bytes give U+FFFD).
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

} // namespace platform::render

/*
 * Rasterises a font once into a single atlas texture, then measures and lays out UTF-8 text from
 * the stored metrics alone. Load renders the glyphs, packs them into rows, copies their alpha and
 * records each one's place, advance and kerning in atlas pixels. Measure and Layout scale those
 * numbers by the requested size over the atlas size, and both go through WalkLine, so a measured
 * width matches the drawn one. The TTF font is closed before Load returns, so characters left out
 * of the atlas cannot be added later.
 */
#include "platform/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// Symbols the game's labels use beyond Latin-1.
constexpr char32_t ExtraGlyphs[] = {U'\u2022', U'\u2190', U'\u2192', U'\u2605', U'\u2713', U'\u2715',
                                    U'\u20AC', U'\u2026', U'\u2013', U'\u2014', U'\uFFFD'};
constexpr int AtlasWidth = 1024;

struct TtfLibrary {
    TtfLibrary() { Ok = TTF_Init() == 0; }
    bool Ok = false;
};

// The first result is kept: after a failed start every later Load fails too, without another
// attempt.
bool EnsureTtf() {
    static TtfLibrary library; // SDL_ttf keeps its own process-wide state; initialise it once
    return library.Ok;
}

} // namespace

// Reads one character at i and moves i past it. i must be below text.size(). Malformed input gives
// U+FFFD and still advances by at least one byte, so a loop over any text ends.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte tells how many bytes follow; -1 marks a continuation byte standing where a
    // character should start.
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, giving 2;
    // the loop then makes 0x82 and finally 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Stops on the offending byte instead of skipping it, so an ASCII letter after a
            // cut-off sequence is still decoded.
            i += static_cast<std::size_t>(k);
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

namespace {

// Every code the atlas holds: printable Latin-1, then the extra symbols.
std::vector<char32_t> AtlasCodes() {
    std::vector<char32_t> codes;
    for (char32_t c = 32; c < 256; ++c)
        if (c < 127 || c >= 160) codes.push_back(c);
    for (char32_t c : ExtraGlyphs)
        codes.push_back(c);
    return codes;
}

// One glyph the font provides, rendered white on clear (no picture for a space or a blank).
struct Rendered {
    char32_t Code;
    // Null when there is no picture. The pointer is not freed with the struct; Load releases it
    // after copying the pixels.
    SDL_Surface* Surface;
    int MinX, Advance;
};

std::vector<Rendered> RenderGlyphs(TTF_Font* ttf, const std::vector<char32_t>& codes) {
    std::vector<Rendered> rendered;
    const SDL_Color white{255, 255, 255, 255};
    for (char32_t c : codes) {
        // Missing glyphs are left out altogether, which lets WalkLine notice them and fall back to
        // U+FFFD.
        if (!TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(c))) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(ttf, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        SDL_Surface* s = c == U' ' ? nullptr : TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(c), white);
        // Fixes the layout at four bytes per pixel with alpha last, which CopyAlpha relies on.
        SDL_Surface* converted = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        rendered.push_back({c, converted, minx, advance});
    }
    return rendered;
}

// Where each rendered glyph goes: rows across the atlas's width, two pixels apart; the height is
// the power of two that holds them all.
struct Packing {
    std::vector<std::array<int, 2>> Positions;
    int Height = 1;
};

// Adds one position per entry, pictures or not, so Load can use the same index for both lists. The
// gaps keep texture filtering from picking up a neighbouring glyph.
Packing PackRows(const std::vector<Rendered>& rendered) {
    Packing packing;
    int x = 1, y = 1, rowHeight = 0;
    for (const auto& r : rendered) {
        const int w = r.Surface ? r.Surface->w : 0, h = r.Surface ? r.Surface->h : 0;
        // With x at 1003, a glyph 30 wide would need 1034 columns, so it starts a new row below
        // the tallest glyph of this one.
        if (x + w + 1 > AtlasWidth) {
            x = 1;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        packing.Positions.push_back({x, y});
        x += w + 2;
        rowHeight = std::max(rowHeight, h);
    }
    // A last row at y 200 with height 40 needs 241 rows, so the height doubles up to 256.
    while (packing.Height < y + rowHeight + 1)
        packing.Height *= 2;
    return packing;
}

// A white atlas, clear everywhere until the glyphs' alpha is copied in.
std::vector<std::uint8_t> BlankAtlas(int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(AtlasWidth) * height * 4, 0);
    // With white under the clear texels too, filtering at a glyph's edge blends only alpha and
    // never a darker colour.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    return pixels;
}

void CopyAlpha(SDL_Surface& surface, std::array<int, 2> at, std::vector<std::uint8_t>& pixels) {
    SDL_LockSurface(&surface);
    for (int row = 0; row < surface.h; ++row) {
        // Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
        const auto* src = static_cast<const std::uint8_t*>(surface.pixels) + row * surface.pitch;
        for (int col = 0; col < surface.w; ++col) {
            std::size_t dst =
                (static_cast<std::size_t>(at[1] + row) * AtlasWidth + static_cast<std::size_t>(at[0] + col)) *
                4;
            pixels[dst + 3] = src[col * 4 + 3];
        }
    }
    SDL_UnlockSurface(&surface);
}

// The kerning of every pair of printable ASCII characters, 96 x 96; zeros when the font has none.
std::vector<std::int16_t> ReadKerning(TTF_Font* ttf) {
    // Indexed by (first - 32) * 96 + (second - 32): the pair "AV" (65, 86) is at 3222. WalkLine
    // repeats this formula, so the two must change together.
    std::vector<std::int16_t> kerning(96 * 96, 0);
    if (TTF_GetFontKerning(ttf)) {
        for (int a = 32; a < 128; ++a)
            for (int b = 32; b < 128; ++b)
                kerning[static_cast<std::size_t>((a - 32) * 96 + (b - 32))] = static_cast<std::int16_t>(
                    TTF_GetFontKerningSizeGlyphs32(ttf, static_cast<Uint32>(a), static_cast<Uint32>(b)));
    }
    return kerning;
}

} // namespace

// Returns null with `error` filled when the library or the font file cannot be opened; on success
// `error` is left as it was.
std::unique_ptr<Font> Font::Load(const std::string& path, int atlasPixelSize, std::string& error) {
    if (!EnsureTtf()) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), atlasPixelSize);
    if (ttf == nullptr) {
        error = path + ": cannot open the font (" + TTF_GetError() + ")";
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font());
    font->_path = path;
    font->_atlasSize = static_cast<float>(atlasPixelSize);
    font->_lineHeight = static_cast<float>(TTF_FontLineSkip(ttf));
    font->_ascent = static_cast<float>(TTF_FontAscent(ttf));

    // Render every glyph first, then pack rows into the atlas.
    const std::vector<Rendered> rendered = RenderGlyphs(ttf, AtlasCodes());
    const Packing packing = PackRows(rendered);
    const int height = packing.Height;
    std::vector<std::uint8_t> pixels = BlankAtlas(height);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const Rendered& r = rendered[i];
        Glyph g;
        g.Present = true;
        g.Advance = static_cast<float>(r.Advance);
        if (r.Surface) {
            CopyAlpha(*r.Surface, packing.Positions[i], pixels);
            const int w = r.Surface->w, h = r.Surface->h;
            g.CellSize = {static_cast<float>(w), static_cast<float>(h)};
            // A glyph that reaches left of the pen is drawn shifted by SDL_ttf; undo that here.
            g.OffsetX = static_cast<float>(std::min(0, r.MinX));
            const float px = static_cast<float>(packing.Positions[i][0]);
            const float py = static_cast<float>(packing.Positions[i][1]);
            // The first pair belongs to the quad's Min corner. Layout's y grows upwards while
            // atlas rows run downwards, so Min takes the cell's lowest row: a 20x40 glyph at (1,
            // 1) in a 256-high atlas spans v from 41/256 to 1/256.
            g.Uv = {px / AtlasWidth, (py + h) / height, (px + w) / AtlasWidth, py / height};
            SDL_FreeSurface(r.Surface);
        }
        // Codes below 256 index an array directly; the few others go in a list that Find searches
        // in order.
        if (r.Code < 256)
            font->_latin[r.Code] = g;
        else
            font->_extra.emplace_back(r.Code, g);
    }
    font->_kerning = ReadKerning(ttf);
    TTF_CloseFont(ttf);
    TextureSettings settings;
    settings.Mipmaps = true;
    font->_atlas = std::make_unique<Texture>(AtlasWidth, height, std::move(pixels), settings);
    return font;
}

const Font::Glyph* Font::Find(char32_t c) const {
    if (c < 256) return _latin[c].Present ? &_latin[c] : nullptr;
    for (const auto& [code, glyph] : _extra)
        if (code == c) return &glyph;
    return nullptr;
}

// Moves the pen along one line and calls `each` with every glyph and its unrounded position, then
// returns the final pen. At scale 0.5, an advance of 20 and kerning of -2 put the second glyph at
// 10 - 1 = 9. Glyphs without a picture are passed on too, since a space still takes up width.
template <class Each>
float Font::WalkLine(std::string_view line, float scale, float pen, Each&& each) const {
    char32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = DecodeUtf8(line, i);
        const Glyph* g = Find(c);
        if (g == nullptr) g = Find(U'\uFFFD');
        // Without even a U+FFFD glyph the character takes no width, and `previous` stays, so its
        // neighbours are kerned as if adjacent.
        if (g == nullptr) continue;
        if (previous >= 32 && previous < 128 && c >= 32 && c < 128)
            pen += _kerning[static_cast<std::size_t>((previous - 32) * 96 + (c - 32))] * scale;
        each(*g, pen);
        pen += g->Advance * scale;
        previous = c;
    }
    return pen;
}

float Font::LineWidth(std::string_view line, float scale) const {
    return WalkLine(line, scale, 0.0f, [](const Glyph&, float) {});
}

// The width is that of the widest line. Empty text still counts as one line, and a trailing
// newline adds another, just as in Layout.
glm::vec2 Font::Measure(std::string_view text, float pixelSize) const {
    const float scale = pixelSize / _atlasSize;
    float width = 0;
    int lines = 1;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        width = std::max(width, LineWidth(line, scale));
        if (end == std::string_view::npos) break;
        ++lines;
        start = end + 1;
    }
    return {width, GetLineHeight(pixelSize) * static_cast<float>(lines)};
}

// Appends to `out` without clearing it, so several texts can share one list. Lines break only at
// '\n'; text larger than the box runs past its edges.
void Font::Layout(std::string_view text, float pixelSize, glm::vec2 boxSize, TextAlign align,
                  TextVerticalAlign vertical, std::vector<GlyphQuad>& out) const {
    const float scale = pixelSize / _atlasSize;
    const float lineHeight = GetLineHeight(pixelSize);
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const float blockHeight = lineHeight * static_cast<float>(lines);
    // The top edge of the first line, with y growing upwards from the box's bottom. Centring a
    // block 40 high in a box of 100 gives 70, which leaves 30 above and 30 below.
    float top = boxSize.y;
    if (vertical == TextVerticalAlign::Middle)
        top = (boxSize.y + blockHeight) * 0.5f;
    else if (vertical == TextVerticalAlign::Bottom)
        top = blockHeight;

    std::size_t start = 0;
    float lineTop = top;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const float width = LineWidth(line, scale);
        float pen = 0;
        if (align == TextAlign::Center)
            pen = (boxSize.x - width) * 0.5f;
        else if (align == TextAlign::Right)
            pen = boxSize.x - width;
        WalkLine(line, scale, pen, [&](const Glyph& g, float at) {
            if (g.CellSize.x > 0) {
                GlyphQuad q;
                // Only the quad's left edge is rounded, never the pen, so rounding errors do not
                // add up along the line.
                q.Min = {std::round(at + g.OffsetX * scale), lineTop - g.CellSize.y * scale};
                q.Max = {q.Min.x + g.CellSize.x * scale, lineTop};
                q.Uv = g.Uv;
                out.push_back(q);
            }
        });
        if (end == std::string_view::npos) break;
        start = end + 1;
        lineTop -= lineHeight;
    }
}

} // namespace platform::render

/*
 * Collects coloured, textured quads into one vertex list and groups them into batches that keep
 * the order of the calls. The Add methods work out corners and texture coordinates, then call
 * Begin, which picks or opens a batch and counts the quad, and Push, which writes its four
 * vertices. A batch can hold one image texture and one font atlas at once, so alternating pictures
 * and labels need not split it. Begin and Push must stay paired in that order, because Begin
 * derives the quad's position from the vertices already written.
 */
#include "platform/render/QuadList.h"

#include <algorithm>

namespace platform::render {

void QuadList::Clear() {
    _vertices.clear();
    _batches.clear();
}

void QuadList::Begin(Texture* texture, int slot) {
    bool fits = !_batches.empty();
    if (fits) {
        const QuadBatch& b = _batches.back();
        // Only the last batch is considered, since joining an earlier one would change the drawing
        // order. A batch whose slot is still unused accepts any texture there: after an image,
        // text joins the same batch, but a second font opens a new one. The Has flags are needed
        // because a null texture is a valid entry.
        fits = slot == 0 ? (!b.HasTex || b.Tex == texture) : (!b.HasFont || b.Font == texture);
    }
    if (!fits) {
        QuadBatch batch;
        // Four vertices per quad, and this quad's are not pushed yet, so the division gives its
        // own index.
        batch.FirstQuad = static_cast<std::uint32_t>(_vertices.size() / 4);
        _batches.push_back(batch);
    }
    QuadBatch& b = _batches.back();
    if (slot == 0) {
        b.Tex = texture;
        b.HasTex = true;
    } else {
        b.Font = texture;
        b.HasFont = true;
    }
    ++b.QuadCount;
}

// Corners go bottom-left, bottom-right, top-right, top-left, matching uv as (left, bottom, right,
// top). The slot is stored in every vertex because one batch can mix both textures.
void QuadList::Push(const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color, float slot) {
    _vertices.push_back({corners[0], {uv.x, uv.y}, color, slot});
    _vertices.push_back({corners[1], {uv.z, uv.y}, color, slot});
    _vertices.push_back({corners[2], {uv.z, uv.w}, color, slot});
    _vertices.push_back({corners[3], {uv.x, uv.w}, color, slot});
}

void QuadList::AddQuad(Texture* texture, const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color) {
    // Without a white patch the null texture goes through to the batch as it is.
    if (texture == nullptr && _white != nullptr) {
        // Sample the middle of the white patch: the same colour, one batch with the atlas.
        const glm::vec2 centre{(_white->Uv.x + _white->Uv.z) * 0.5f, (_white->Uv.y + _white->Uv.w) * 0.5f};
        texture = _white->Tex;
        uv = {centre, centre};
    }
    Begin(texture, 0);
    Push(corners, uv, color, 0.0f);
}

void QuadList::AddRect(Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color) {
    const glm::vec3 corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
    AddQuad(texture, corners, uv, color);
}

void QuadList::AddImage(const Sprite* sprite, glm::vec2 min, glm::vec2 max, glm::vec4 color, ImageType type,
                        float borderScale, float fillAmount, FillMethod fill, bool fillFromEnd) {
    // An empty, inverted or fully transparent image adds nothing, so it cannot split a batch
    // either.
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) return;
    Texture* texture = sprite ? sprite->Tex : nullptr;
    // The default for no sprite has v = 1 at the bottom and 0 at the top.
    const glm::vec4 uv = sprite ? sprite->Uv : glm::vec4(0.0f, 1.0f, 1.0f, 0.0f);
    // Filling crops the picture rather than squeezing it: rectangle and uv are cut by the same
    // fraction. Borders are ignored in this mode.
    if (type == ImageType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        glm::vec2 a = min, b = max;
        glm::vec4 u = uv;
        // The axis selects x or y, and axis + 2 the opposite edge in the uv. For a rect from 0 to
        // 200 with uv 0 to 1 and an amount of 0.25, the right edge becomes 50 and its u 0.25;
        // filled from the end, the left edge becomes 150 and its u 0.75.
        const int axis = fill == FillMethod::Horizontal ? 0 : 1;
        if (!fillFromEnd) {
            b[axis] = min[axis] + (max[axis] - min[axis]) * amount;
            u[axis + 2] = uv[axis] + (uv[axis + 2] - uv[axis]) * amount;
        } else {
            a[axis] = max[axis] - (max[axis] - min[axis]) * amount;
            u[axis] = uv[axis + 2] - (uv[axis + 2] - uv[axis]) * amount;
        }
        AddRect(texture, a, b, u, color);
        return;
    }
    // Slicing needs borders and the texture's size, so without either the image is drawn as one
    // stretched quad.
    if (type == ImageType::Simple || sprite == nullptr || sprite->Border == glm::vec4(0.0f) ||
        sprite->Tex == nullptr) {
        AddRect(texture, min, max, uv, color);
        return;
    }
    // Nine slices: the borders keep their pixel size (scaled), shrinking if the rect is too small.
    const glm::vec2 size = max - min;
    glm::vec4 border = sprite->Border * borderScale; // left, bottom, right, top in pixels
    // Each axis shrinks on its own. Borders of 20 + 20 in a width of 30 give a factor of 0.75, so
    // both become 15 and the middle column vanishes. The small floor avoids dividing by zero when
    // an axis has no border.
    const float sx = std::min(1.0f, size.x / std::max(border.x + border.z, 1e-3f));
    const float sy = std::min(1.0f, size.y / std::max(border.y + border.w, 1e-3f));
    border *= glm::vec4(sx, sy, sx, sy);
    const float xs[4] = {min.x, min.x + border.x, max.x - border.z, max.x};
    const float ys[4] = {min.y, min.y + border.y, max.y - border.w, max.y};
    const float tw = static_cast<float>(sprite->Tex->GetWidth()),
                th = static_cast<float>(sprite->Tex->GetHeight());
    // Texture coordinates use the unscaled border: borderScale and the shrinking change the size
    // on screen, not which texels are shown.
    const glm::vec4 b = sprite->Border;
    const float dv = uv.w > uv.y ? 1.0f : -1.0f; // texture v grows up or down the picture
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    // With v running from 1 at the bottom to 0 at the top, dv is -1, so a bottom border of 16 in a
    // 64 pixel texture ends at 1 - 0.25 = 0.75.
    const float vs[4] = {uv.y, uv.y + dv * b.y / th, uv.w - dv * b.w / th, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips slices without area, such as those of a missing border or of a middle the
            // borders have used up.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddRect(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                    color);
        }
    }
}

void QuadList::AddText(Font& font, std::string_view text, float pixelSize, glm::vec2 min, glm::vec2 max,
                       glm::vec4 color, TextAlign align, TextVerticalAlign vertical) {
    if (text.empty() || color.a <= 0.0f) return;
    // Layout appends, so the shared buffer has to be emptied first; clearing keeps its memory for
    // the next label.
    _glyphs.clear();
    font.Layout(text, pixelSize, max - min, align, vertical, _glyphs);
    for (const GlyphQuad& g : _glyphs) {
        // Glyph positions are relative to the bottom-left of the box, so adding min places them in
        // the list's space.
        const glm::vec2 a = min + g.Min, b = min + g.Max;
        const glm::vec3 corners[4] = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}};
        Begin(&font.GetAtlas(), 1);
        Push(corners, g.Uv, color, 1.0f);
    }
}

void QuadList::AddWorldText(Font& font, std::string_view text, float characterSize, const glm::mat4& world,
                            glm::vec4 color, TextAlign align) {
    if (text.empty() || color.a <= 0.0f) return;
    // Lay out at 100 px per line, then scale so one line is `characterSize` world units tall.
    constexpr float PixelSize = 100.0f;
    // Divides by the line height, not by PixelSize, as the two can differ. The layout size cancels
    // out of the final size.
    const float scale = characterSize / font.GetLineHeight(PixelSize);
    const glm::vec2 measured = font.Measure(text, PixelSize);
    _glyphs.clear();
    // The box is exactly the measured size, so alignment only shifts lines against each other; the
    // block itself is placed by `origin`.
    font.Layout(text, PixelSize, measured, align, TextVerticalAlign::Top, _glyphs);
    // The block is centred vertically on the object's origin in every case. Horizontally the
    // origin is its left edge, middle or right edge: for a block of 200 x 120, Center starts at
    // (-100, -60), Left at (0, -60) and Right at (-200, -60).
    glm::vec2 origin(-measured.x * 0.5f, -measured.y * 0.5f);
    if (align == TextAlign::Left)
        origin.x = 0;
    else if (align == TextAlign::Right)
        origin.x = -measured.x;
    for (const GlyphQuad& g : _glyphs) {
        const glm::vec2 a = (origin + g.Min) * scale, b = (origin + g.Max) * scale;
        // Corners are transformed here, so labels with different transforms can share a batch. The
        // w component is dropped, so `world` has to be affine, without a projection.
        const glm::vec3 corners[4] = {
            glm::vec3(world * glm::vec4(a.x, a.y, 0, 1)), glm::vec3(world * glm::vec4(b.x, a.y, 0, 1)),
            glm::vec3(world * glm::vec4(b.x, b.y, 0, 1)), glm::vec3(world * glm::vec4(a.x, b.y, 0, 1))};
        Begin(&font.GetAtlas(), 1);
        Push(corners, g.Uv, color, 1.0f);
    }
}

} // namespace platform::render

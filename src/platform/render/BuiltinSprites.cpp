#include "platform/render/Sprite.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace platform::render {
namespace {

constexpr int AtlasSize = 256;

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float RoundedBoxDistance(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p - center) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

struct Canvas {
    std::vector<std::uint8_t> Pixels = std::vector<std::uint8_t>(AtlasSize * AtlasSize * 4, 0);

    // Fills a cell (x, y from the picture's top-left) with white of the shape's coverage; the
    // distance function gets pixel centres relative to the cell.
    void Paint(int x0, int y0, int w, int h, const std::function<float(glm::vec2)>& distance) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float a = Coverage(distance({x + 0.5f, y + 0.5f}));
                std::uint8_t* px = &Pixels[(static_cast<std::size_t>(y0 + y) * AtlasSize + (x0 + x)) * 4];
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        }
    }
};

Sprite MakeSprite(Texture* texture, int x, int y, int w, int h, float inset = 0.0f) {
    Sprite s;
    s.Tex = texture;
    const float size = static_cast<float>(AtlasSize);
    s.Uv = {(x + inset) / size, (y + h - inset) / size, (x + w - inset) / size, (y + inset) / size};
    s.Size = {static_cast<float>(w), static_cast<float>(h)};
    return s;
}

} // namespace

BuiltinSprites::BuiltinSprites() {
    Canvas c;
    // white: a 4x4 block sampled at its centre so filtering never reaches the neighbours.
    c.Paint(0, 0, 4, 4, [](glm::vec2) { return -10.0f; });
    // rounded rectangle, radius 24, in a 64x64 cell.
    c.Paint(8, 0, 64, 64, [](glm::vec2 p) { return RoundedBoxDistance(p, {32, 32}, {31, 31}, 24); });
    // disc with a soft rim.
    c.Paint(80, 0, 64, 64, [](glm::vec2 p) { return (glm::length(p - glm::vec2(32, 32)) - 29.0f) * 0.35f; });
    // ring.
    c.Paint(152, 0, 64, 64,
            [](glm::vec2 p) { return std::abs(glm::length(p - glm::vec2(32, 32)) - 24.0f) - 5.0f; });
    // hand: palm, four folded fingers, raised index finger and thumb (picture y grows down).
    c.Paint(0, 72, 96, 128, [](glm::vec2 p) {
        float d = RoundedBoxDistance(p, {52, 94}, {26, 28}, 12);
        d = std::min(d, CapsuleDistance(p, {38, 70}, {38, 12}, 9.5f));
        d = std::min(d, CapsuleDistance(p, {56, 70}, {58, 52}, 9.0f));
        d = std::min(d, CapsuleDistance(p, {72, 74}, {74, 58}, 8.5f));
        d = std::min(d, CapsuleDistance(p, {20, 100}, {10, 78}, 9.0f));
        return d;
    });
    _texture = std::make_unique<Texture>(AtlasSize, AtlasSize, std::move(c.Pixels));
    Texture* t = _texture.get();
    _white = MakeSprite(t, 0, 0, 4, 4, 1.5f);
    _rounded = MakeSprite(t, 8, 0, 64, 64);
    _rounded.Border = {28, 28, 28, 28};
    _disc = MakeSprite(t, 80, 0, 64, 64);
    _ring = MakeSprite(t, 152, 0, 64, 64);
    _hand = MakeSprite(t, 0, 72, 96, 128);
}

const Sprite* BuiltinSprites::TryGet(std::string_view name) const {
    // In the order of BuiltinSpriteNames, so a file check and the drawing agree on every name.
    const std::array<const Sprite*, BuiltinSpriteNames.size()> sprites{&_white, &_rounded, &_disc, &_ring,
                                                                       &_hand};
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (name == BuiltinSpriteNames[i]) return sprites[i];
    return nullptr;
}

} // namespace platform::render

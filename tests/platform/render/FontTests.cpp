/*
 * Checks font loading, text measuring, layout into glyph quads and UTF-8 decoding, without a
 * renderer. A loaded font turns a string and a size into measures or quads, which are compared
 * with the box they were laid out in. The decoder walks a string through an index that it moves
 * forward itself.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>

using namespace platform::render;

TEST(Font, MeasuresAndAlignsWithoutAGpu) {
    std::string error;
    auto font = Font::Load(Font::DefaultPath, 48, error);
    ASSERT_TRUE(font) << error;
    const glm::vec2 small = font->Measure("Tap to start", 50);
    const glm::vec2 large = font->Measure("Tap to start", 100);
    EXPECT_GT(small.x, 200.0f);
    EXPECT_NEAR(large.x, small.x * 2, 1.0f);
    EXPECT_NEAR(font->Measure("a\nb", 50).y, 2 * font->GetLineHeight(50), 1e-3f);

    std::vector<GlyphQuad> quads;
    font->Layout("Level 12", 50, {1000, 100}, TextAlign::Center, TextVerticalAlign::Middle, quads);
    ASSERT_EQ(quads.size(), 7u); // the space draws nothing
    const float left = quads.front().Min.x, right = quads.back().Max.x;
    EXPECT_NEAR((left + right) * 0.5f, 500.0f, 8.0f);
    quads.clear();
    font->Layout("Level 12", 50, {1000, 100}, TextAlign::Right, TextVerticalAlign::Top, quads);
    EXPECT_NEAR(quads.back().Max.x, 1000.0f, 8.0f);
    // y grows upwards: the top of the 100 high box is y 100, and the L touches it.
    EXPECT_NEAR(quads.front().Max.y, 100.0f, 1e-3f);
    // Unknown code points fall back to the replacement glyph instead of vanishing.
    quads.clear();
    // Three bytes but one code point, so one quad.
    font->Layout("\xE4\xB8\xAD", 50, {100, 100}, TextAlign::Left, TextVerticalAlign::Top, quads);
    EXPECT_EQ(quads.size(), 1u);
}

TEST(Font, MissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(Font::Load("/no/such/font.ttf", 32, error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

TEST(Font, Utf8Decoding) {
    std::size_t i = 0;
    // Sequences of 1, 2, 3 and 1 bytes move i to 1, 3, 6 and 7. The stray last byte costs one
    // step, so a loop over bad input still gets on.
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xFF";
    EXPECT_EQ(DecodeUtf8(text, i), U'A');
    EXPECT_EQ(DecodeUtf8(text, i), U'\u00E9');
    EXPECT_EQ(DecodeUtf8(text, i), U'\u20AC');
    EXPECT_EQ(DecodeUtf8(text, i), U'\uFFFD');
    EXPECT_EQ(i, text.size());
    // The first byte announces a sequence of three, but the string ends after two.
    const std::string truncated = "\xE2\x82";
    i = 0;
    EXPECT_EQ(DecodeUtf8(truncated, i), U'\uFFFD');
}

// The portable conversions must read and write exactly as the standard ones do where those exist
// (here, natively): the browser build uses them in their place, and a level file, a duration or a
// command-line value must mean the same in both builds.
#include "platform/text/Chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The inputs cover plain decimals, numbers followed by other text, exponents cut short, signs and
// spaces, the words for infinity and NaN, and magnitudes at the edge of each type. Some take a
// different path per type: 1e39 is too large for a float but fits a double, while 1e309 is too
// large for both.
const std::vector<std::string> Texts = {"0",
                                        "-0",
                                        "1",
                                        "2.5",
                                        "-2.5",
                                        ".5",
                                        "5.",
                                        "0.1",
                                        "1e3",
                                        "1E-3",
                                        "1e+3",
                                        "12.5e2x",
                                        "3.14abc",
                                        "1e",
                                        "1e+",
                                        "1.5e-",
                                        "+1",
                                        " 1",
                                        "",
                                        "-",
                                        ".",
                                        "e5",
                                        "inf",
                                        "-inf",
                                        "INFINITY",
                                        "infinit",
                                        "nan",
                                        "-nan",
                                        "nan(123)",
                                        "nan(",
                                        "1e39",
                                        "-1e39",
                                        "1e-46",
                                        "1e-40",
                                        "1e309",
                                        "1e-400",
                                        "3.4028235e38",
                                        "1.17549435e-38",
                                        "4.9e-324",
                                        "0x1p3",
                                        "1,5",
                                        "123456789012345678901234567890",
                                        "0.000000000000000000000000000000000001",
                                        "00012",
                                        "1.2.3"};

// Parses one text with the standard function and with the portable one, then compares error code,
// stopping point, value and sign. A new difference between the two shows up as soon as its text is
// added to the list.
template <typename T>
void ExpectSameAsStandard(const std::string& text) {
    SCOPED_TRACE("'" + text + "'");
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both results start at -7, a value no text in the list spells. If the standard leaves its
    // output alone on a failed parse, the portable one must too, or the value check below sees
    // something other than -7.
    T standard = T(-7), portable = T(-7);
    const auto expected = std::from_chars(first, last, standard);
    const auto got = platform::text::FromChars(first, last, portable);
    EXPECT_EQ(got.ec, expected.ec);
    // The stopping point is compared as an offset, because callers go on reading from there. For
    // "1e+" the exponent has no digits, so just the "1" is consumed and the offset is 1.
    EXPECT_EQ(got.ptr - first, expected.ptr - first);
    // NaN compares unequal to itself, so an equality check would fail even when both sides agree.
    if (std::isnan(standard))
        EXPECT_TRUE(std::isnan(portable));
    else
        EXPECT_EQ(portable, standard);
    // -0 equals 0 and NaN has no order, so the value checks above cannot see a lost minus sign;
    // "-0" and "-nan" need this one.
    EXPECT_EQ(std::signbit(portable), std::signbit(standard));
}

TEST(CharsTest, FromCharsReadsAsTheStandardDoes) {
    for (const std::string& text : Texts) {
        ExpectSameAsStandard<double>(text);
        ExpectSameAsStandard<float>(text);
    }
}

TEST(CharsTest, ToCharsWritesTheShortestTextThatReadsBack) {
    const std::vector<float> values = {0.0f,    -0.0f,     1.0f,   0.1f,           0.5f,   1.0f / 3.0f,
                                       2.5e-5f, 123456.7f, 1e10f,  3.4e38f,        1e-45f, 16777216.0f,
                                       -7.25f,  0.3f,      100.0f, 1.17549435e-38f};
    for (float value : values) {
        char standard[64], portable[64];
        const auto expected = std::to_chars(standard, standard + sizeof standard, value);
        // The written text ends at got.ptr. Everything after it in the buffer is uninitialised, so
        // each later use passes that pointer as the end.
        const auto got = platform::text::ToChars(portable, portable + sizeof portable, value);
        ASSERT_EQ(got.ec, std::errc());
        float back = 0;
        platform::text::FromChars(portable, got.ptr, back);
        EXPECT_EQ(back, value) << std::string(portable, got.ptr);
        // The same digits as the standard's shortest form, whichever notation each picked.
        auto digits = [](const char* first, const char* last) {
            std::string text(first, last);
            // Without an exponent this is npos, and substr then takes the whole text as the
            // mantissa.
            const std::size_t e = text.find_first_of("eE");
            std::string mantissa = text.substr(0, e), out;
            for (char c : mantissa)
                if (c >= '0' && c <= '9') out += c;
            // Zeros on both ends depend on the notation, so they are dropped: 0.000025 and 2.5e-05
            // both become 25, and 10000000000 and 1e+10 both become 1.
            const std::size_t start = out.find_first_not_of('0');
            out = start == std::string::npos ? "0" : out.substr(start);
            // For zero, out is "0" and nothing is found; npos + 1 wraps to 0, so both sides become
            // empty and still match.
            const std::size_t end = out.find_last_not_of('0');
            return out.substr(0, end + 1);
        };
        EXPECT_EQ(digits(portable, got.ptr), digits(standard, expected.ptr)) << value;
    }
    // 0.125 has three significant digits, so no notation fits it into two characters and the call
    // must report the short buffer.
    char tiny[2];
    EXPECT_EQ(platform::text::ToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

} // namespace

#include "utils/NumberText.h"

#include "platform/text/Chars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace utils {
namespace {

// Out of float range means too large (infinity) or too small (the nearest float, often 0): the
// wider type tells which, and gives the rounding of tiny values for free.
float OutOfFloatRange(const char* begin, const std::string& normal) {
    const bool negative = normal[0] == '-';
    double wide = 0.0;
    const auto result = platform::text::FromChars(begin, normal.data() + normal.size(), wide);
    if (result.ec == std::errc{}) {
        if (std::fabs(wide) > std::numeric_limits<float>::max()) return negative ? -HUGE_VALF : HUGE_VALF;
        return static_cast<float>(wide);
    }
    // Beyond even a double: only the exponent's sign can tell huge from tiny.
    const std::size_t e = normal.find('e');
    const bool tiny = e != std::string::npos && e + 1 < normal.size() && normal[e + 1] == '-';
    if (tiny) return negative ? -0.0f : 0.0f;
    return negative ? -HUGE_VALF : HUGE_VALF;
}

} // namespace

float ParseTableFloat(std::string_view piece) {
    std::string normal;
    normal.reserve(piece.size());
    std::size_t i = 0;
    const auto fail = [&]() -> float {
        throw FormatException("Input string was not in a correct format: \"" + std::string(piece) + "\"");
    };
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) normal += piece[i++];
    bool digits = false;
    for (; i < piece.size() && (std::isdigit(static_cast<unsigned char>(piece[i])) || piece[i] == '.'); ++i) {
        if (piece[i] == '.') continue;
        normal += piece[i];
        digits = true;
    }
    if (i < piece.size() && piece[i] == ',') {
        normal += '.';
        for (++i; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
            normal += piece[i];
            digits = true;
        }
    }
    if (!digits) return fail();
    if (i < piece.size() && (piece[i] == 'e' || piece[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) normal += piece[i++];
        bool expDigits = false;
        for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
            normal += piece[i];
            expDigits = true;
        }
        if (!expDigits) return fail();
    }
    if (i != piece.size()) return fail();
    // from_chars ignores the process locale, so a table reads the same on every device.
    float value = 0.0f;
    const char* begin = normal.data() + (normal[0] == '+' ? 1 : 0);
    const auto result = platform::text::FromChars(begin, normal.data() + normal.size(), value);
    if (result.ec == std::errc::invalid_argument) return fail();
    if (result.ec == std::errc::result_out_of_range) return OutOfFloatRange(begin, normal);
    return value;
}

std::size_t CountTablePieces(std::string_view text) {
    std::size_t count = 1;
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') ++count;
    return count;
}

} // namespace utils

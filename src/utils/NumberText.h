#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

namespace utils {

/// Text that is not a number in the balance-table format.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses one number written with "," as decimal separator and "." as thousands separator (skipped
/// anywhere in the integer part, so "1.5" reads as 15), optional sign and exponent.
float ParseTableFloat(std::string_view piece);

/// Splits at every white-space character (empty pieces included) and parses every piece.
/// Calls `onValue(index, value)` in order and throws FormatException at the first bad piece, so a
/// caller can keep what was parsed before it. Returns the number of pieces.
template <class F>
std::size_t ForEachTableFloat(std::string_view text, F&& onValue);

std::size_t CountTablePieces(std::string_view text);

template <class F>
std::size_t ForEachTableFloat(std::string_view text, F&& onValue) {
    std::size_t index = 0, start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool split = i == text.size() || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                           text[i] == '\r' || text[i] == '\v' || text[i] == '\f';
        if (!split) continue;
        onValue(index++, ParseTableFloat(text.substr(start, i - start)));
        start = i + 1;
    }
    return index;
}

} // namespace utils

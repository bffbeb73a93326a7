/*
 * Reads floats and doubles through strtof and strtod and writes floats through snprintf, hiding
 * the locale from callers. Parse drives a read: Scan finds where the number ends, Localised copies
 * that part with the locale's point, and the C function converts the copy. ToChars tries growing
 * precision and tests each try with FromChars, so what it writes must fit the grammar Scan
 * accepts. Returned pointers lie in the caller's buffer, not in the copies.
 */
#include "platform/text/Chars.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::text {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `word` must be in lower case, since only the text is folded.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first)
        if (first == last || std::tolower(static_cast<unsigned char>(*first)) != *word) return false;
    return true;
}

// The end of the longest prefix the standard grammar accepts (an optional '-', then digits with
// an optional point and exponent, or inf / infinity / nan / nan(chars)), or nullptr for none.
const char* Scan(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The longer word goes first: testing "inf" before it would end "infinity" after three
    // letters.
    if (StartsWithNoCase(p, last, "infinity")) return p + 8;
    if (StartsWithNoCase(p, last, "inf")) return p + 3;
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            // Without the closing bracket only the three letters count: "nan(ab" ends before the
            // bracket.
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    bool digits = false;
    while (p != last && IsDigit(*p))
        ++p, digits = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p))
            ++p, digits = true;
    }
    // A lone "-" or "." stops here, while "5." and ".5" pass.
    if (!digits) return nullptr;
    if (p != last && (*p == 'e' || *p == 'E')) {
        // An exponent counts only if it has a digit: "1e+" ends after the 1 and leaves "e+"
        // unread.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return p;
}

// The C library reads with the locale's decimal point; the text is given one the same way.
std::string Localised(const char* first, const char* end) {
    // The copy also ends the text where Scan did: from "0x10" the C function gets just "0" and
    // cannot go on to read a hexadecimal number.
    std::string text(first, end);
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && std::strcmp(point, ".") != 0) {
        const std::size_t dot = text.find('.');
        if (dot != std::string::npos) text.replace(dot, 1, point);
    }
    return text;
}

// Digits of the exponent do not count: "0e9" is a true zero.
bool HasNonZeroDigit(const char* first, const char* end) {
    for (const char* p = first; p != end && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

template <typename T, typename Read>
std::from_chars_result Parse(const char* first, const char* last, T& value, Read read) {
    const char* end = Scan(first, last);
    if (end == nullptr) return {first, std::errc::invalid_argument};
    const std::string text = Localised(first, end);
    // The C functions set errno on a range error but do not clear it on success.
    errno = 0;
    char* stop = nullptr;
    const T parsed = read(text.c_str(), &stop);
    // ERANGE alone is no failure, as a library may set it for a tiny result that is not zero: as
    // doubles, "1e-310" is kept and "1e-400" refused.
    if (errno == ERANGE) {
        // Too large, or so small that nothing but zero is left: the standard leaves the value.
        if (std::isinf(parsed) || (parsed == 0 && HasNonZeroDigit(first, end)))
            return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

} // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value, [](const char* text, char** stop) { return std::strtod(text, stop); });
}

// strtof applies the float's own range: "1e39" fits a double but is refused here.
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value, [](const char* text, char** stop) { return std::strtof(text, stop); });
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    char text[64];
    int length = 0;
    // NaN differs from itself, so the read-back test below could never accept it.
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back as the same float (nine always do).
        for (int digits = 1; digits <= 9; ++digits) {
            // For 0.1f one digit gives "0.1", which already reads back equal; 16777216 needs
            // eight.
            length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            float back = 0.0f;
            std::string plain(text, static_cast<std::size_t>(length));
            const char* point = std::localeconv()->decimal_point;
            if (point != nullptr && std::strcmp(point, ".") != 0) {
                const std::size_t at = plain.find(point);
                if (at != std::string::npos) plain.replace(at, std::strlen(point), ".");
            }
            std::memcpy(text, plain.data(), plain.size());
            // The locale's point may take several bytes, so the length can shrink here.
            length = static_cast<int>(plain.size());
            if (FromChars(text, text + length, back).ec == std::errc() && back == value) break;
        }
    }
    // A buffer that is too small is left untouched; on success no terminator is added.
    if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

} // namespace platform::text

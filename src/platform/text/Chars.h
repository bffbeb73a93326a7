#pragma once
// Floating-point text conversion with std::from_chars / std::to_chars semantics, for every C++
// library we build with: the browser toolchain's has only the integer overloads. Like the
// standard ones they ignore the process locale, take no leading '+' or blanks, and report a value
// out of the type's range (too large, or too small to be anything but 0) as result_out_of_range
// without touching the output.

#include <charconv>

namespace platform::text {

std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

/// The shortest text that reads back as the same float.
std::to_chars_result ToChars(char* first, char* last, float value);

} // namespace platform::text

/*
 * Translates between keys and their names in files through one table indexed by the value of the
 * enumeration.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform::input {
namespace {

// The names must stand in the order of Key: a key inserted there without a name at the same place
// here would shift the names of the keys after it.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> KeyNames = {
    "None", "A",     "B",      "C",      "D",   "E",         "F",    "G",     "H",   "I",    "J",      "K",
    "L",    "M",     "N",      "O",      "P",   "Q",         "R",    "S",     "T",   "U",    "V",      "W",
    "X",    "Y",     "Z",      "0",      "1",   "2",         "3",    "4",     "5",   "6",    "7",      "8",
    "9",    "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up",  "Down", "F1",     "F2",
    "F3",   "F4",    "F5",     "F6",     "F7",  "F8",        "F9",   "F10",   "F11", "F12",  "AC Back"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, so each char is made
        // unsigned first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::string_view GetKeyName(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(Key::Count)) return "None";
    return KeyNames[static_cast<std::size_t>(index)];
}

std::optional<Key> TryParseKey(std::string_view name) {
    // Starts at 1, so the text "None" is not accepted as a key and gives nothing.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        if (EqualsIgnoreCase(KeyNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
    }
    if (EqualsIgnoreCase(name, "Enter")) return Key::Return;
    if (EqualsIgnoreCase(name, "Esc")) return Key::Escape;
    return std::nullopt;
}

} // namespace platform::input

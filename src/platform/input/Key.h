#pragma once
// Keys the game can ask about. Kept as our own enumeration so scene files name keys by text ("A",
// "Space") and the scripted source needs no SDL.

#include <optional>
#include <string_view>

namespace platform::input {

enum class Key : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    AcBack, ///< the phone's back key ("AC Back")
    Count
};

/// The key's name as written in files ("A", "0", "Space", "F12").
std::string_view GetKeyName(Key key);

/// The key named `name` (case-insensitive), or nothing for an unknown name.
std::optional<Key> TryParseKey(std::string_view name);

} // namespace platform::input

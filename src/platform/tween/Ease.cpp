/*
 * Maps an easing curve and a linear progress to eased progress through tweeny's curve functions,
 * and converts curves to and from their names with one table that both directions share.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>

namespace platform::tween {

namespace {
// Indexed by the enumerator's value, so the order must match `Ease`: Names[2] is "OutQuad" because
// OutQuad is 2.
constexpr std::array<std::string_view, 8> Names{"Linear",  "InQuad",   "OutQuad",    "InOutQuad",
                                                "InCubic", "OutCubic", "InOutCubic", "OutBack"};
}

float Evaluate(Ease ease, float t) {
    // A progress outside the range is pinned first, so 1.2 gives 1; InQuad at 0.5 gives 0.25.
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact whatever the curve's rounding, so a finished tween lands on its target.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using easing = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return easing::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
        return easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
        return easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
        return easing::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
        return easing::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
        return easing::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
        return easing::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
        return easing::backOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

// The match is exact, including case, and `out` keeps its old value on failure.
bool TryParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view GetEaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < Names.size() ? Names[i] : std::string_view("?");
}

} // namespace platform::tween

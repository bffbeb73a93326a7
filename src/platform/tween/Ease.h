#pragma once

#include <string_view>

namespace platform::tween {

/// Easing curves; OutQuad is the default of every tween.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

/// The eased progress for a linear progress `t` in 0..1 (0 gives 0 and 1 gives 1; OutBack
/// overshoots in between).
float Evaluate(Ease ease, float t);
/// Parses an ease by its enumerator name ("OutQuad"); false when the name is unknown.
bool TryParseEase(std::string_view name, Ease& out);
/// The enumerator name of `ease`.
std::string_view GetEaseName(Ease ease);

} // namespace platform::tween

#pragma once
// Readability of text as a player's eye judges it: the contrast ratio between two colours on
// the relative-luminance scale of the WCAG 2 guidelines (1:1 for equal colours, 21:1 for black on
// white). Colours are taken as the display shows them: our shaders write them unconverted, so
// their channels are sRGB values.

#include "platform/scene/Color.h"

namespace platform::ui::components {

/// The ratio body text needs against what lies behind it (WCAG level AA).
inline constexpr float MinimumTextContrast = 4.5f;

/// Relative luminance of the colour's RGB, 0 (black) to 1 (white); alpha is ignored.
float RelativeLuminance(const scene::Color& color);
/// Contrast ratio of two colours' RGB, 1 to 21, the same whichever is given first.
float ContrastRatio(const scene::Color& a, const scene::Color& b);
/// `top` blended over `below` with top's alpha (what a half-transparent panel shows); the result
/// has below's alpha.
scene::Color Over(const scene::Color& top, const scene::Color& below);

} // namespace platform::ui::components

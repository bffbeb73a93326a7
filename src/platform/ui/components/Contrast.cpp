/*
 * Measures how well two colours stand apart, using the WCAG contrast ratio on linearised sRGB
 * channels. Alpha plays no part in the ratio, so a translucent colour has to go through Over
 * first.
 */
#include "platform/ui/components/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::components {
namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

float RelativeLuminance(const scene::Color& color) {
    return 0.2126f * Linear(color.R) + 0.7152f * Linear(color.G) + 0.0722f * Linear(color.B);
}

float ContrastRatio(const scene::Color& a, const scene::Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Dividing the lighter by the darker makes argument order irrelevant: black and white give
    // 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Blends the channel values as stored, without linearising: white at alpha 0.25 over black gives
// 0.25 per channel. The result keeps the lower colour's alpha.
scene::Color Over(const scene::Color& top, const scene::Color& below) {
    const float a = std::clamp(top.A, 0.0f, 1.0f);
    return {top.R * a + below.R * (1.0f - a), top.G * a + below.G * (1.0f - a),
            top.B * a + below.B * (1.0f - a), below.A};
}

} // namespace platform::ui::components

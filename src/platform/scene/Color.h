#pragma once

namespace platform::scene {

/// Linear RGBA colour, each channel 0..1. Written in files as [r, g, b] or [r, g, b, a].
struct Color {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;
    bool operator==(const Color&) const = default;
};

} // namespace platform::scene

#pragma once

#include <cstddef>
#include <string_view>

namespace platform::haptics {

/// The feedback the game asks for. LightImpact and MediumImpact are the standard short impacts,
/// Win and Loose the game's own patterns, Vibrate the device's plain vibration.
enum class HapticKind { LightImpact, MediumImpact, Win, Loose, Vibrate };
inline constexpr std::size_t HapticKindCount = 5;

/// The kind's name as written in traces and logs: "LightImpact", "Win", ...
std::string_view KindName(HapticKind kind);

} // namespace platform::haptics

#pragma once

#include "toggle/ToggleButton.h"
#include "vibration/VibroSettings.h"

namespace vibration {

/// The vibration toggle: a tap flips and saves the setting, shows the view of the new state and
/// gives the button a short scale pulse.
class VibroSwitchButton final : public toggle::ToggleButton {
public:
    VibroSwitchButton() : ToggleButton("VibroSwitchButton", VibroSettings::Process, &FindIn<VibroSettings>) {}
};

} // namespace vibration

#pragma once

#include "sound/SoundSettings.h"
#include "toggle/ToggleButton.h"

namespace sound {

/// The sound toggle: a tap flips and saves the setting, shows the view of the new state, gives the
/// button a short scale pulse and, when sound has just come on, a click to prove it.
class SoundSwitchButton final : public toggle::ToggleButton {
public:
    SoundSwitchButton() : ToggleButton("SoundSwitchButton", SoundSettings::Process, &FindIn<SoundSettings>) {}

protected:
    void Switched() override;
};

} // namespace sound

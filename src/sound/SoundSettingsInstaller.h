#pragma once

#include "sound/SoundSettings.h"
#include "toggle/PersistedToggle.h"

namespace sound {

/// Binds a new `SoundSettings` (which loads the stored flag) under its own type; the container owns it.
class SoundSettingsInstaller final : public toggle::ToggleInstaller<SoundSettings> {};

} // namespace sound

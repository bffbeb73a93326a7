#pragma once

#include "toggle/PersistedToggle.h"
#include "vibration/VibroSettings.h"

namespace vibration {

/// Binds a new `VibroSettings` (which loads the stored flag) under its own type; the container owns it.
class VibroSettingsInstaller final : public toggle::ToggleInstaller<VibroSettings> {};

} // namespace vibration

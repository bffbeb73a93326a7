/*
 * Ties the names that scene files use to the sound classes: the installer is registered as a
 * config, the button as a component.
 */
#include "sound/RegisterSoundTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "sound/SoundSettingsInstaller.h"
#include "sound/SoundSwitchButton.h"

namespace sound {

void RegisterSoundTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<SoundSettingsInstaller>("SoundSettingsInstaller");
    registry.RegisterComponent<SoundSwitchButton>("SoundSwitchButton");
}

} // namespace sound

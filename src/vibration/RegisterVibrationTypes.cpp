/*
 * Enters the vibration installer in the registry as a config asset and the switch button as a
 * component, each under its class name.
 */
#include "vibration/RegisterVibrationTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "vibration/VibroSettingsInstaller.h"
#include "vibration/VibroSwitchButton.h"

namespace vibration {

void RegisterVibrationTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<VibroSettingsInstaller>("VibroSettingsInstaller");
    registry.RegisterComponent<VibroSwitchButton>("VibroSwitchButton");
}

} // namespace vibration

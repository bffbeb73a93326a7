#include "vibration/RegisterVibrationTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "vibration/VibroSettingsInstaller.h"

namespace vibration {

void RegisterVibrationTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<VibroSettingsInstaller>("VibroSettingsInstaller");
}

} // namespace vibration

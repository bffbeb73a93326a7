/*
 * Creates the vibration settings and hands their ownership to the container, bound under the
 * VibroSettings type.
 */
#include "vibration/VibroSettingsInstaller.h"

#include "core/IContainer.h"
#include "vibration/VibroSettings.h"

#include <memory>

namespace vibration {

void VibroSettingsInstaller::Install(core::IContainer& container) {
    container.Bind<VibroSettings>(std::make_unique<VibroSettings>());
}

} // namespace vibration

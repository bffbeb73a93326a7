/*
 * Creates the settings object at install time, which already passes the stored flag to the audio
 * service.
 */
#include "sound/SoundSettingsInstaller.h"

#include "core/IContainer.h"
#include "sound/SoundSettings.h"

#include <memory>

namespace sound {

void SoundSettingsInstaller::Install(core::IContainer& container) {
    container.Bind<SoundSettings>(std::make_unique<SoundSettings>());
}

} // namespace sound

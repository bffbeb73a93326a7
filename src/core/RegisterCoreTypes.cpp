/*
 * Hands the type registry eight classes, each under a string equal to its class name: seven scene
 * components and one config asset.
 */
#include "core/RegisterCoreTypes.h"

#include "core/AppContainer.h"
#include "core/AppStartup.h"
#include "core/EcsStartup.h"
#include "core/FPSLocker.h"
#include "core/MonoInstaller.h"
#include "core/SOInstaller.h"
#include "core/SceneContainer.h"
#include "platform/scene/TypeRegistry.h"

namespace core {

void RegisterCoreTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<EcsStartup>("EcsStartup");
    registry.RegisterComponent<MonoContainer>("MonoContainer");
    registry.RegisterComponent<AppContainer>("AppContainer");
    registry.RegisterComponent<SceneContainer>("SceneContainer");
    registry.RegisterComponent<MonoInstaller>("MonoInstaller");
    // The only config asset here: containers list their asset installers through AssetRef, not
    // Ref, so it is registered as a config.
    registry.RegisterConfig<SOInstaller>("SOInstaller");
    registry.RegisterComponent<AppStartup>("AppStartup");
    registry.RegisterComponent<FPSLocker>("FPSLocker");
}

} // namespace core

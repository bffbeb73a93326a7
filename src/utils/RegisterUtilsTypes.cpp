/*
 * Enters three config assets and six components into the registry it is handed, each under a
 * string equal to its class name.
 */
#include "utils/RegisterUtilsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "utils/AnimTween.h"
#include "utils/DestroyInTime.h"
#include "utils/MappingRange.h"
#include "utils/MusicCue.h"
#include "utils/Myscreenshot_v3.h"
#include "utils/TapAnimTrigger.h"
#include "utils/TapFX.h"
#include "utils/UpgradableValue.h"
#include "utils/UpgradableVector.h"

namespace utils {

// Config assets and components go through different registry calls, so a new type needs the one
// that fits its base class: UpgradableValue derives from ConfigAsset, TapFX from Component.
void RegisterUtilsTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<UpgradableValue>("UpgradableValue");
    registry.RegisterConfig<UpgradableVector>("UpgradableVector");
    registry.RegisterConfig<MappingRange>("MappingRange");
    registry.RegisterComponent<DestroyInTime>("DestroyInTime");
    registry.RegisterComponent<AnimTween>("AnimTween");
    registry.RegisterComponent<TapFX>("TapFX");
    registry.RegisterComponent<TapAnimTrigger>("TapAnimTrigger");
    registry.RegisterComponent<Myscreenshot_v3>("Myscreenshot_v3");
    registry.RegisterComponent<MusicCue>("MusicCue");
}

} // namespace utils

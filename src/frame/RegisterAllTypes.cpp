/*
 * Passes one registry through the registration function of each module, the platform's first and
 * then the game's. Nothing is returned or checked, so a module left out of the list still
 * compiles; its types are simply absent from the registry. The call therefore has to come before
 * the loading of files that name these types.
 */
#include "frame/RegisterAllTypes.h"

#include "cameras/RegisterCamerasTypes.h"
#include "core/RegisterCoreTypes.h"
#include "currency/RegisterCurrencyTypes.h"
#include "game/RegisterGameTypes.h"
#include "input/RegisterInputTypes.h"
#include "levels/RegisterLevelsTypes.h"
#include "pausing/RegisterPausingTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/nav/components/RegisterNavTypes.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "progression/RegisterProgressionTypes.h"
#include "sound/RegisterSoundTypes.h"
#include "ui/RegisterUiTypes.h"
#include "utils/RegisterUtilsTypes.h"
#include "vibration/RegisterVibrationTypes.h"
#include "views/RegisterViewsTypes.h"

namespace game {

void RegisterAllTypes(platform::scene::TypeRegistry& registry) {
    platform::render::components::RegisterRenderTypes(registry);
    platform::ui::components::RegisterUiTypes(registry);
    platform::anim::RegisterAnimTypes(registry);
    platform::physics::RegisterPhysicsTypes(registry);
    platform::nav::RegisterNavTypes(registry);
    core::RegisterCoreTypes(registry);
    utils::RegisterUtilsTypes(registry);
    levels::RegisterLevelsTypes(registry);
    vibration::RegisterVibrationTypes(registry);
    sound::RegisterSoundTypes(registry);
    views::RegisterViewsTypes(registry);
    input::RegisterInputTypes(registry);
    cameras::RegisterCamerasTypes(registry);
    currency::RegisterCurrencyTypes(registry);
    // A different function from the platform's RegisterUiTypes above, and both are needed. `ui::`
    // is looked up from inside namespace game, so a nested game::ui visible here would be found
    // first.
    ui::RegisterUiTypes(registry);
    // Needs no qualifier because it is in this namespace.
    RegisterGameTypes(registry);
    pausing::RegisterPausingTypes(registry);
    progression::RegisterProgressionTypes(registry);
}

} // namespace game

#include "game/RegisterAllTypes.h"

#include "cameras/RegisterCamerasTypes.h"
#include "core/RegisterCoreTypes.h"
#include "currency/RegisterCurrencyTypes.h"
#include "game/RegisterGameTypes.h"
#include "input/RegisterInputTypes.h"
#include "levels/RegisterLevelsTypes.h"
#include "pausing/RegisterPauseTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/components/RenderTypes.h"
#include "platform/ui/components/UiTypes.h"
#include "progression/RegisterProgressionTypes.h"
#include "sound/RegisterSoundTypes.h"
#include "ui/UITypes.h"
#include "utils/RegisterUtilsTypes.h"
#include "vibration/RegisterVibrationTypes.h"
#include "views/ViewTypes.h"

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
    views::RegisterViewTypes(registry);
    input::RegisterInputTypes(registry);
    cameras::RegisterCamerasTypes(registry);
    currency::RegisterCurrencyTypes(registry);
    ui::RegisterUITypes(registry);
    RegisterGameTypes(registry);
    pausing::RegisterPauseTypes(registry);
    progression::RegisterProgressionTypes(registry);
}

} // namespace game

/*
 * Ties the type names used in data files to the UI's C++ classes, one call per type. A class not
 * registered under a name cannot be made from a file by that name, so a new switcher or extension
 * needs its own line in the function below.
 */
#include "ui/RegisterUiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/ActiveSwitcher.h"
#include "ui/CanvasSwitcher.h"
#include "ui/ECSUIScreen.h"
#include "ui/EngineAnimScreenSwitch.h"
#include "ui/FadeScreenSwitch.h"
#include "ui/MoveScreenSwitch.h"
#include "ui/RaycasterSwitcher.h"
#include "ui/SafeArea.h"
#include "ui/ScreensCollection.h"
#include "ui/ShowScreenButton.h"
#include "ui/SleepSwithcer.h"
#include "ui/StateTransitionButton.h"
#include "ui/UICoreSystemsProvider.h"

namespace ui {

void RegisterUiTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<ECSUIScreen>("ECSUIScreen");
    registry.RegisterComponent<ActiveSwitcher>("ActiveSwitcher");
    registry.RegisterComponent<CanvasSwitcher>("CanvasSwitcher");
    registry.RegisterComponent<RaycasterSwitcher>("RaycasterSwitcher");
    registry.RegisterComponent<MoveScreenSwitch>("MoveScreenSwitch");
    // The string is what files refer to, independent of the class name: renaming the class leaves
    // existing files readable, changing the string does not.
    registry.RegisterComponent<SleepSwithcer>("SleepSwithcer");
    registry.RegisterComponent<EngineAnimScreenSwitch>("EngineAnimScreenSwitch");
    registry.RegisterComponent<FadeScreenSwitch>("FadeScreenSwitch");
    registry.RegisterComponent<ShowScreenButton>("ShowScreenButton");
    registry.RegisterComponent<StateTransitionButton>("StateTransitionButton");
    registry.RegisterComponent<SafeArea>("SafeArea");
    registry.RegisterComponent<UICoreSystemsProvider>("UICoreSystemsProvider");
    // Registered as a config, not as a component: ScreenSwitchSystem looks screens up in it by
    // identifier and layer.
    registry.RegisterConfig<ScreensCollection>("ScreensCollection");
}

} // namespace ui

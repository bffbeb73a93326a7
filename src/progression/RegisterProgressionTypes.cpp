/*
 * Enters the module's two configuration types and two component types in the scene type registry,
 * each under a text key equal to its class name, so data that uses such a key depends on its
 * spelling.
 */
#include "progression/RegisterProgressionTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "progression/ProgressionConfig.h"
#include "progression/ProgressionProvider.h"
#include "progression/ResultPanel.h"
#include "progression/UpgradeButton.h"

namespace progression {

void RegisterProgressionTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<ProgressionConfig>("ProgressionConfig");
    registry.RegisterConfig<ProgressionProvider>("ProgressionProvider");
    registry.RegisterComponent<ResultPanel>("ResultPanel");
    registry.RegisterComponent<UpgradeButton>("UpgradeButton");
}

} // namespace progression

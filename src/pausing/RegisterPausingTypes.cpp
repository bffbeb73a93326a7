/*
 * Ties the two component classes to the strings scene files name them by; changing a string
 * orphans files that use it.
 */
#include "pausing/RegisterPausingTypes.h"

#include "pausing/AllLevelsClearedNotice.h"
#include "pausing/PauseButton.h"
#include "platform/scene/TypeRegistry.h"

namespace pausing {

void RegisterPausingTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<PauseButton>("PauseButton");
    registry.RegisterComponent<AllLevelsClearedNotice>("AllLevelsClearedNotice");
}

} // namespace pausing

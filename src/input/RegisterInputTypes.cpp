/*
 * Ties the type names that scene and config files write to the two input classes of this module.
 */
#include "input/RegisterInputTypes.h"

#include "input/UPointerListener.h"
#include "input/UserInputSystems.h"
#include "platform/scene/TypeRegistry.h"

namespace input {

void RegisterInputTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<UPointerListener>("UPointerListener");
    registry.RegisterConfig<UserInputSystems>("UserInputSystems");
}

} // namespace input

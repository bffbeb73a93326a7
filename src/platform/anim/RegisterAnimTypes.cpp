/*
 * Ties the type names "Animator" and "AnimatorController" to their classes, the first as a
 * component, the second as a config.
 */
#include "platform/anim/RegisterAnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::anim {

void RegisterAnimTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterConfig<AnimatorController>("AnimatorController");
}

} // namespace platform::anim

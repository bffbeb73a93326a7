/*
 * Ties the two navigation component types to the names under which the type registry knows them,
 * for later lookup by name.
 */
#include "platform/nav/components/RegisterNavTypes.h"

#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::nav {

void RegisterNavTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<NavMeshSurface>("NavMeshSurface");
    registry.RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

} // namespace platform::nav

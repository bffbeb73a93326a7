#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace platform::nav {

/// Registers NavMeshSurface and NavMeshAgent for scene files.
void RegisterNavTypes(scene::TypeRegistry& registry);

} // namespace platform::nav

#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace levels {

/// Registers the level module's components and config assets for files.
void RegisterLevelsTypes(platform::scene::TypeRegistry& registry);

} // namespace levels

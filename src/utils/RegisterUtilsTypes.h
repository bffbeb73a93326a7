#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace utils {

/// Registers the utility config assets and components for files.
void RegisterUtilsTypes(platform::scene::TypeRegistry& registry);

} // namespace utils

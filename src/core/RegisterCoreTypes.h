#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace core {

/// Registers the host, the containers, the installers and the start-up components for files.
void RegisterCoreTypes(platform::scene::TypeRegistry& registry);

} // namespace core

#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace progression {

/// Registers the progression module's components and configuration assets by their file names.
void RegisterProgressionTypes(platform::scene::TypeRegistry& registry);

} // namespace progression

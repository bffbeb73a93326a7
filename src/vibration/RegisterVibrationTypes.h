#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace vibration {

/// Registers the vibration installer for files.
void RegisterVibrationTypes(platform::scene::TypeRegistry& registry);

} // namespace vibration

#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace vibration {

/// Registers the vibration installer and the toggle button for files.
void RegisterVibrationTypes(platform::scene::TypeRegistry& registry);

} // namespace vibration

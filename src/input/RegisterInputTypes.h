#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace input {

/// Registers UPointerListener and UserInputSystems for files.
void RegisterInputTypes(platform::scene::TypeRegistry& registry);

} // namespace input

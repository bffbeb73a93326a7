#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace sound {

/// Registers the sound installer and the toggle button for files.
void RegisterSoundTypes(platform::scene::TypeRegistry& registry);

} // namespace sound

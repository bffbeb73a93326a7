#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace game {

/// Registers the game module's config assets and components for files.
void RegisterGameTypes(platform::scene::TypeRegistry& registry);

} // namespace game

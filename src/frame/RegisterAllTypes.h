#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace game {

/// Registers every type the game's files may name: the platform's components and assets and every
/// module's. `bx` and the tests that load the real scenes share this one list.
void RegisterAllTypes(platform::scene::TypeRegistry& registry);

} // namespace game

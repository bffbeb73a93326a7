/*
 * Declares the enemy part of the type registration, which RegisterGameTypes runs.
 */
#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace game {

void RegisterEnemyTypes(platform::scene::TypeRegistry& registry);

} // namespace game

/*
 * Declares the flow part of the type registration, which RegisterGameTypes runs.
 */
#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace game {

void RegisterFlowTypes(platform::scene::TypeRegistry& registry);

} // namespace game

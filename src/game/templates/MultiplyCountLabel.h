#pragma once

#include "platform/ecs/World.h"
#include "platform/scene/GameObject.h"

namespace game {

/// Gives a multiplier's object a hidden "+N" label above it and puts its MultiplyLabel on
/// `entity`; the label's colour is the multiplier's own (that of its largest renderer). Made
/// with the level, so a multiply in play only writes into it.
void AddMultiplyCountLabel(platform::scene::GameObject& multiplier, ecs::Entity entity, ecs::World& world);

} // namespace game

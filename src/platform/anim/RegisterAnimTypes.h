#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace platform::anim {

/// Registers Animator and AnimatorController.
void RegisterAnimTypes(scene::TypeRegistry& registry);

} // namespace platform::anim

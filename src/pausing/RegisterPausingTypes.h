#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace pausing {

/// The pause buttons and the levels-cleared notice, by the names files use.
void RegisterPausingTypes(platform::scene::TypeRegistry& registry);

} // namespace pausing

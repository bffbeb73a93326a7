#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace ui {

/// Registers the screen, its switchers, extensions, the collection and the providers for files.
void RegisterUiTypes(platform::scene::TypeRegistry& registry);

} // namespace ui

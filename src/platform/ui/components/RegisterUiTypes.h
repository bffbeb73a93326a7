#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace platform::ui::components {

/// Registers Canvas, GraphicRaycaster, RectTransform, Image, Text, Button and Slider.
void RegisterUiTypes(scene::TypeRegistry& registry);

} // namespace platform::ui::components

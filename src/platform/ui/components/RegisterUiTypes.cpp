/*
 * Pairs each UI component type with a text name in the scene type registry; a new component needs
 * its own line here, and changing a string changes the name it is registered under.
 */
#include "platform/ui/components/RegisterUiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"

namespace platform::ui::components {

void RegisterUiTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Slider>("Slider");
}

} // namespace platform::ui::components

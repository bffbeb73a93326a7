/*
 * Registers the module's two component types and one config type with the scene type registry,
 * each under its own class name.
 */
#include "views/ViewTypes.h"

#include "views/EntityRef.h"
#include "views/ViewElement.h"
#include "views/ViewHubProvider.h"

namespace views {

void RegisterViewTypes(platform::scene::TypeRegistry& types) {
    types.RegisterComponent<ViewElement>("ViewElement");
    types.RegisterComponent<EntityRef>("EntityRef");
    types.RegisterConfig<ViewHubProvider>("ViewHubProvider");
}

} // namespace views

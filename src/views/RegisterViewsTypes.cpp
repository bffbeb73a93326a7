/*
 * Enters the view module's scene components and its two provider assets in the registry, each
 * under its class name. ViewComponent is abstract and has no entry of its own; its concrete
 * listeners and RigidbodyRef do.
 */
#include "views/RegisterViewsTypes.h"

#include "views/EntityRef.h"
#include "views/PhysicsListeners.h"
#include "views/ViewElement.h"
#include "views/ViewHubProvider.h"

namespace views {

void RegisterViewsTypes(platform::scene::TypeRegistry& types) {
    types.RegisterComponent<ViewElement>("ViewElement");
    types.RegisterComponent<EntityRef>("EntityRef");
    types.RegisterConfig<ViewHubProvider>("ViewHubProvider");
    types.RegisterComponent<CollisionListener>("CollisionListener");
    types.RegisterComponent<TriggerListener>("TriggerListener");
    types.RegisterComponent<RigidbodyRef>("RigidbodyRef");
    types.RegisterConfig<UPhysicsProvider>("UPhysicsProvider");
}

} // namespace views

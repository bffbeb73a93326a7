#pragma once

#include "platform/ecs/Systems.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "ui/ScreenComponents.h"

namespace ui {

class ScreensCollection;

/// Serves screen requests: on the requested layer, shows the requested screen (making it from the
/// collection under the screens root the first time) and hides the one that was active there.
/// Each served request posts a UIUpdate; the request entity is destroyed.
///
/// A request for an identifier the collection does not hold (and that was never created) hides
/// the layer's active screen like any other request, logs a warning naming the layer and the
/// identifier, and shows nothing. A request for a created screen whose object has since been
/// destroyed logs a warning and makes the screen again from the collection.
class ScreenSwitchSystem final : public ecs::IRunSystem {
public:
    /// `screensCollection` must outlive the system (config assets live as long as the engine).
    ScreenSwitchSystem(const ScreensCollection* screensCollection,
                       platform::scene::Ref<platform::scene::Transform> screensRoot)
        : _screensCollection(screensCollection), _screensRoot(screensRoot) {}

    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_filter).Filter(_screens); }
    void Run() override;

private:
    void Create(int layer, int id);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<ShowScreenTag>> _filter;
    ecs::Filter<ecs::Inc<UIScreen>> _screens;
    const ScreensCollection* _screensCollection;
    platform::scene::Ref<platform::scene::Transform> _screensRoot;
    bool _screenFound = false;
};

} // namespace ui

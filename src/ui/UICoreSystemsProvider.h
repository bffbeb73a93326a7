#pragma once

#include "core/ISystemsProvider.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "ui/ScreensCollection.h"

namespace ui {

/// The screen module's provider, a scene component in the host's list: the "UICore" group, which
/// first drops last frame's ScreenUpdateTag and then serves screen requests.
class UICoreSystemsProvider final : public platform::scene::Component, public core::ISystemsProvider {
public:
    /// Also registers the end-of-frame removal of UIUpdate on `endFrame`; `ecsSystems` is not used.
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& ecsSystems) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Where screens are made.
    platform::scene::Ref<platform::scene::Transform> _uiRoot;
    platform::scene::AssetRef<ScreensCollection> _screens;
};

} // namespace ui

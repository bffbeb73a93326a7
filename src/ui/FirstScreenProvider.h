#pragma once
// Until the round flow asks for the tap-to-start screen itself, this provider posts one screen
// request when the host initialises its groups. Listed before UICoreSystemsProvider in the host's
// provider list, the request is served in the first frame. Remove it from the game scene once the
// next-level handler requests the screen.

#include "core/ISystemsProvider.h"
#include "platform/scene/Component.h"

namespace ui {

class FirstScreenProvider final : public platform::scene::Component, public core::ISystemsProvider {
public:
    /// A group "FirstScreen" whose initialisation posts ShowScreenTag{_layer, _id}.
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    int _layer = 0;
    int _id = 0;
};

} // namespace ui

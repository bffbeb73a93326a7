#include "input/UserInputSystems.h"

#include "input/InputComponents.h"
#include "input/TapTrackerSystem.h"
#include "views/ViewHubProvider.h"

namespace input {

std::unique_ptr<ecs::Systems> UserInputSystems::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                           ecs::Systems&) {
    auto systems = std::make_unique<ecs::Systems>(world, views::AssetName(*this));
    systems->Add<TapTrackerSystem>();
    endFrame.OneFrame<PointerDown>().OneFrame<PointerClick>().OneFrame<PointerUp>();
    return systems;
}

} // namespace input

#include "input/UserInputSystems.h"

#include "input/InputComponents.h"
#include "input/TapTrackerSystem.h"

#include <filesystem>

namespace input {

std::unique_ptr<ecs::Systems> UserInputSystems::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                           ecs::Systems&) {
    // Named after its asset file, so two input set-ups in one scene tell their groups apart.
    auto systems = std::make_unique<ecs::Systems>(world, std::filesystem::path(GetPath()).stem().string());
    systems->Add<TapTrackerSystem>();
    endFrame.OneFrame<PointerDown>().OneFrame<PointerClick>().OneFrame<PointerUp>();
    return systems;
}

} // namespace input

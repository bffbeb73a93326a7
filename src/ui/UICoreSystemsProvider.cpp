/*
 * Builds the system group that serves screen requests. A missing collection or root is logged as
 * an error, and the group is still built and returned.
 */
#include "ui/UICoreSystemsProvider.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "ui/ScreenComponents.h"
#include "ui/ScreenSwitchSystem.h"

namespace ui {

std::unique_ptr<ecs::Systems> UICoreSystemsProvider::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                                ecs::Systems&) {
    if (!_screens)
        platform::log::Log::Error("UICoreSystemsProvider on {} has no screens collection",
                                  GetGameObject().GetName());
    if (!_uiRoot)
        platform::log::Log::Error("UICoreSystemsProvider on {} has no UI root", GetGameObject().GetName());
    auto group = std::make_unique<ecs::Systems>(world, "UICore");
    group->OneFrame<ScreenUpdateTag>();
    group->Add<ScreenSwitchSystem>(_screens.TryGet(), _uiRoot);
    // Goes on the end-of-frame systems instead of this group, so that systems running after the
    // switch can still see the UIUpdate it posts in the same frame.
    endFrame.OneFrame<UIUpdate>();
    return group;
}

void UICoreSystemsProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_uiRoot", _uiRoot, platform::scene::Required);
    v.Field("_screens", _screens, platform::scene::Required);
}

} // namespace ui

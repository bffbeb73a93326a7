/*
 * Connects a result panel to the world: Init creates a view entity that points back at the panel
 * and its screen, and ResultPanelSystem keeps its animation state there, not in the panel.
 */
#include "progression/ResultPanel.h"

#include "progression/ProgressionComponents.h"

namespace progression {

void ResultPanel::Init(ecs::World& world, ecs::Entity screen) {
    ResultPanelView& view = world.Get<ResultPanelView>(world.CreateEntity());
    view.View = platform::scene::Ref<ResultPanel>(this);
    view.Screen = screen;
    // Results are numbered from 1, so 0 makes the first one start a count-up.
    view.ShownSerial = 0;
    view.Elapsed = 0.0f;
}

void ResultPanel::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ForWin", ForWin);
    v.Field("Stars", Stars);
    v.Field("StarOn", StarOn);
    v.Field("StarOff", StarOff);
    v.Field("Earned", Earned);
    v.Field("Bonus", Bonus);
    v.Field("Badge", Badge);
    v.Field("Progress", Progress);
    v.Field("Best", Best);
}

} // namespace progression

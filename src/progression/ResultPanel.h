#pragma once

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

#include <vector>

namespace progression {

/// A result screen's progression panel: on a win the stars light one by one while the coins
/// count up into the coin badge; on a loss how far the player came and the level's best. Every
/// reference is optional; a panel shows what its screen has room for.
class ResultPanel final : public ui::AUIEntity {
public:
    /// Registers the panel with the world for its screen.
    void Init(ecs::World& world, ecs::Entity screen) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Shows the results of won rounds (the round-completed screen) or of lost ones.
    bool ForWin = true;
    /// The star images, first to last; lit ones take StarOn, the rest StarOff.
    std::vector<platform::scene::Ref<platform::ui::components::Image>> Stars;
    platform::scene::Color StarOn{1.0f, 0.82f, 0.2f, 1.0f};
    platform::scene::Color StarOff{0.0f, 0.0f, 0.0f, 0.35f};
    /// "+N" of the round's kills, counting up.
    platform::scene::Ref<platform::ui::components::Text> Earned;
    /// "LEVEL BONUS +N", counting up after the kills.
    platform::scene::Ref<platform::ui::components::Text> Bonus;
    /// The coin badge's amount, counted up from the coins before the round to the coins after.
    platform::scene::Ref<platform::ui::components::Text> Badge;
    /// "18 of 24 defeated".
    platform::scene::Ref<platform::ui::components::Text> Progress;
    /// "Best: 83%" or "Best: 2 stars"; "New best!" when this round set it.
    platform::scene::Ref<platform::ui::components::Text> Best;
};

} // namespace progression

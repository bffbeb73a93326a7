#pragma once

#include "platform/ecs/WorldRef.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

#include <cstdint>
#include <vector>

namespace game {

/// The play screen's bar of the level's progress: the share of the round's enemies defeated so
/// far, of those defeated, alive and still to appear (default enemies by the wave's counter, fat
/// ones by the fat waves not yet reached). An enemy counts as defeated when it is killed; it
/// stays counted after it went back to its pool. Read from the world each frame the screen is
/// shown; a new round (the screen shown again, or play entered again) starts from 0.
class LevelProgressBar final : public ui::AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void OnEnable() override;
    void Update() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The filled image; its FillAmount is the share, 0 to 1.
    platform::scene::Ref<platform::ui::components::Image> _fill;
    /// Optional: "defeated / all".
    platform::scene::Ref<platform::ui::components::Text> _label;

    int GetDefeated() const { return _defeated; }
    int GetTotal() const { return _total; }

private:
    void Reset();

    ecs::WorldRef _world;
    bool _wasPlaying = false;
    int _defeated = 0;
    int _total = 0;
    int _shownDefeated = -1, _shownTotal = -1;
    std::vector<std::uint32_t> _killed, _killedBefore; // entity ids with Kill, this frame and the last
};

} // namespace game

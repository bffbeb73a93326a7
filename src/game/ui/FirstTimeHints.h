#pragma once

#include "platform/ecs/WorldRef.h"
#include "platform/scene/Transform.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

#include <array>
#include <string>

namespace game {

/// What a first-time hint is about.
enum class HintKind { Line, Gate, Hole, Fat };

inline constexpr std::size_t HintKindCount = 4;

/// The play screen's first-time hints: the first time the launcher's red line, a multiplier gate,
/// a hole or a fat enemy is in play, one short line says what it does. Each is shown once ever
/// (the store remembers it, so a restart does not repeat it) and goes at the next tap or after
/// `ShowSeconds`. Hints that come due together are shown one after the other; none shows outside
/// a round. A shown hint traces {"event":"hint","kind":..,"op":"shown"} and, as it goes,
/// "op":"tapped" or "op":"timed_out".
class FirstTimeHints final : public ui::AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The banner, active while a hint shows, and its line of text.
    platform::scene::Ref<platform::scene::Transform> _banner;
    platform::scene::Ref<platform::ui::components::Text> _label;
    float ShowSeconds = 4.0f;
    std::string LineText;
    std::string GateText;
    std::string HoleText;
    std::string FatText;

    /// The store key that remembers a hint was shown: "hint_line", "hint_gate", ...
    static std::string_view StoreKey(HintKind kind);

private:
    static bool IsInPlay(ecs::World& world, HintKind kind);
    void Show(HintKind kind);
    void Dismiss(const char* how);
    const std::string& TextOf(HintKind kind) const;

    ecs::WorldRef _world;
    std::array<bool, HintKindCount> _due{};
    int _showing = -1; // the HintKind on screen, or -1
    float _shownFor = 0.0f;
};

} // namespace game

/*
 * Runs the hints as a small state machine stepped by Update. A kind that is in play and not yet
 * stored becomes due, Show puts one due kind on screen and stores it, and Dismiss takes it down
 * after a tap, a timeout or the hiding of the screen. _showing ties these together: while it holds
 * a kind, Update only waits for that hint to end and looks for no new ones. Init has to supply the
 * world before Update does any of this.
 */
#include "game/ui/FirstTimeHints.h"

#include "game/components/EnemyComponents.h"
#include "game/components/FieldComponents.h"
#include "game/components/GameComponents.h"
#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/trace/Trace.h"
#include "states/StateComponents.h"

namespace game {

namespace {

// Indexed by HintKind, so the order must match the enum; the Keys in StoreKey follow the same
// rule.
constexpr std::array<const char*, HintKindCount> KindNames = {"line", "gate", "hole", "fat"};

void TraceHint(HintKind kind, const char* op) {
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit("hint",
                                    {{"kind", KindNames[static_cast<std::size_t>(kind)]}, {"op", op}});
}

} // namespace

std::string_view FirstTimeHints::StoreKey(HintKind kind) {
    static constexpr std::array<std::string_view, HintKindCount> Keys = {"hint_line", "hint_gate",
                                                                         "hint_hole", "hint_fat"};
    return Keys[static_cast<std::size_t>(kind)];
}

void FirstTimeHints::Init(ecs::World& world, ecs::Entity) {
    _world = ecs::WorldRef(&world);
}

void FirstTimeHints::OnEnable() {
    if (platform::scene::Transform* banner = _banner.TryGet()) banner->GetGameObject().SetActive(false);
    _showing = -1;
}

void FirstTimeHints::OnDisable() {
    // The screen hid with a hint up (the round ended): it was seen; the banner must not come back
    // with the next round's screen.
    if (_showing >= 0) Dismiss("timed_out");
}

const std::string& FirstTimeHints::TextOf(HintKind kind) const {
    switch (kind) {
    case HintKind::Line:
        return LineText;
    case HintKind::Gate:
        return GateText;
    case HintKind::Hole:
        return HoleText;
    case HintKind::Fat:
        // Fat leaves the switch for the return below it, so the function returns a value on every
        // path.
        break;
    }
    return FatText;
}

// One entity holding the matching component is enough: a single HealthPoint in the world puts Fat
// in play.
bool FirstTimeHints::IsInPlay(ecs::World& world, HintKind kind) {
    switch (kind) {
    case HintKind::Line:
        return world.GetPool<Arrow>().Count() > 0;
    case HintKind::Gate:
        return world.GetPool<Multiply>().Count() > 0;
    case HintKind::Hole:
        return world.GetPool<Obstacle>().Count() > 0;
    case HintKind::Fat:
        break;
    }
    return world.GetPool<HealthPoint>().Count() > 0;
}

void FirstTimeHints::Show(HintKind kind) {
    _showing = static_cast<int>(kind);
    _shownFor = 0.0f;
    // Cleared so that Update does not pick this kind again after it is dismissed. The stored 1
    // then keeps it from becoming due anew.
    _due[static_cast<std::size_t>(kind)] = false;
    // Remembered as soon as it is on screen: a player who quits now has seen it.
    platform::prefs::Prefs::Get().SetInt(StoreKey(kind), 1);
    if (platform::ui::components::Text* label = _label.TryGet()) label->SetText(TextOf(kind));
    if (platform::scene::Transform* banner = _banner.TryGet()) banner->GetGameObject().SetActive(true);
    TraceHint(kind, "shown");
}

// Call only while a hint is up: the trace uses _showing as an index into KindNames, and -1 would
// fall outside it. For the same reason the trace comes before the reset.
void FirstTimeHints::Dismiss(const char* how) {
    TraceHint(static_cast<HintKind>(_showing), how);
    _showing = -1;
    if (platform::scene::Transform* banner = _banner.TryGet()) banner->GetGameObject().SetActive(false);
}

void FirstTimeHints::Update() {
    ecs::World* world = _world.TryGet();
    // Outside a round the timer of a shown hint stands still too, and taps are not looked at.
    if (!world || world->GetPool<states::GamePlayState>().Count() == 0) return;
    platform::app::Engine& engine = GetEngine();

    if (_showing >= 0) {
        // Unscaled time keeps the hint's duration the same when the game's time is slowed or
        // stopped.
        _shownFor += engine.GetClock().GetUnscaledDeltaTime();
        const auto* input = engine.TryGetSubsystem<platform::input::components::InputSystem>();
        // Tested before the timeout, so a tap in the very frame the time runs out is traced as
        // "tapped".
        if (input && input->GetState().GetPointerDown())
            Dismiss("tapped");
        else if (_shownFor >= ShowSeconds)
            Dismiss("timed_out");
        // Leaves even when the hint has just been dismissed, so the next one appears in a later
        // frame at the earliest.
        return;
    }
    const platform::prefs::Prefs& prefs = platform::prefs::Prefs::Get();
    for (std::size_t k = 0; k < HintKindCount; ++k) {
        const auto kind = static_cast<HintKind>(k);
        // A due kind stays due until it is shown, even if its object has left play by then. If
        // Line and Gate are found in the same frame, Line shows at once and Gate after Line has
        // gone.
        if (!_due[k] && IsInPlay(*world, kind) && prefs.GetIntInRange(StoreKey(kind), 0, 0, 1) == 0)
            _due[k] = true;
    }
    // In the order of the kinds: the line a player meets first, the fat enemy last.
    for (std::size_t k = 0; k < HintKindCount; ++k)
        if (_due[k]) {
            Show(static_cast<HintKind>(k));
            break;
        }
}

void FirstTimeHints::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_banner", _banner);
    v.Field("_label", _label);
    v.Field("ShowSeconds", ShowSeconds, platform::scene::FieldRange{0.5, 30});
    v.Field("LineText", LineText);
    v.Field("GateText", GateText);
    v.Field("HoleText", HoleText);
    v.Field("FatText", FatText);
}

} // namespace game

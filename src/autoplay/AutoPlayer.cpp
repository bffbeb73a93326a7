/*
 * Plays the game through its pointer input. At each poll it takes a picture of the scene, turns
 * the movement between pictures into velocities, and decides on a gesture only when none is under
 * way: a button to tap comes first, then a shot, planned or careless according to the mode. A
 * gesture is a queue of steps, each stamped with the frame it is due, and the same poll plays
 * those already due into the input state. A planned shot is aimed again at its move steps, so the
 * queue can change while it is being played.
 */
#include "autoplay/AutoPlayer.h"

#include "autoplay/AimControl.h"
#include "autoplay/Picture.h"
#include "core/EcsStartup.h"
#include "game/BXProvider.h"
#include "platform/app/Engine.h"
#include "platform/input/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"
#include "platform/ui/components/UiSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace autoplay {

namespace {

// The buttons the player answers, in the words written on them.
constexpr std::array<const char*, 3> PlayButtons{"TAP TO START", "NEXT", "RETRY"};

// A position that jumps further than this between two looks is a new thing (a pooled enemy sent
// out again), not a fast one.
constexpr float MaxStride = 3.0f;

// The careless players' stream is the run's seed mixed with a constant: repeatable under --seed and
// apart from the game's own draws.
constexpr std::uint32_t CarelessSalt = 0x5bd1e995u;

} // namespace

// The match is exact and case-sensitive, and an unknown name leaves `mode` as it was.
bool TryParseAutoPlayMode(const std::string& name, AutoPlayMode& mode) {
    // The count must equal the number of entries: a larger one would leave null names at the end,
    // and comparing a string with a null pointer is undefined.
    static constexpr std::array<std::pair<const char*, AutoPlayMode>, 7> Names{{
        {"play", AutoPlayMode::Play},
        {"idle", AutoPlayMode::Idle},
        {"shop", AutoPlayMode::Shop},
        {"straight", AutoPlayMode::Straight},
        {"random", AutoPlayMode::Random},
        {"wiper", AutoPlayMode::Wiper},
        {"slow", AutoPlayMode::Slow},
    }};
    for (const auto& [text, value] : Names)
        if (name == text) {
            mode = value;
            return true;
        }
    return false;
}

// The engine is kept by address and read at each poll, so it must outlive the player.
AutoPlayer::AutoPlayer(platform::app::Engine& engine, const AutoPlayerSettings& settings)
    : _engine(&engine), _settings(settings) {}

// Searches the loaded scenes afresh on each call and takes the first root that yields a value
// other than 0. A result of 0 means either that no control config was found or that it holds 0;
// AimControl then gives the screen centre and no reach.
float AutoPlayer::FindSensitivity() const {
    float sensitivity = 0.0f;
    auto look = [&](platform::scene::GameObject& root) {
        if (sensitivity != 0.0f) return;
        auto* host = root.TryGetComponentInChildren<core::EcsStartup>();
        if (!host) return;
        for (const auto& entry : host->_systemProviders)
            if (auto* provider = dynamic_cast<game::BXProvider*>(entry.TryGet()))
                if (const auto* control = provider->ConfigControl.TryGet())
                    sensitivity = control->SensitivityOfControl;
    };
    auto& scenes = _engine->GetScenes();
    for (platform::scene::Scene* scene : scenes.GetLoadedScenes())
        for (platform::scene::GameObject* root : scene->GetRootObjects())
            look(*root);
    return sensitivity;
}

// A binary search, so `tracks` must be sorted by key, as Follow leaves it. The pointer is good
// only until that list next changes.
const AutoPlayer::Track* AutoPlayer::TryGetTrack(const Tracks& tracks, std::uint64_t key) {
    auto it = std::lower_bound(tracks.begin(), tracks.end(), key,
                               [](const Track& t, std::uint64_t k) { return t.Key < k; });
    return it != tracks.end() && it->Key == key ? &*it : nullptr;
}

// Rebuilds the list from what is seen now, so a thing missing from one look loses its history and
// starts again at zero velocity. The average needs a few looks to catch up: a steady 0.1 units per
// 0.02 s is 5 units/s, and the track reads 0, then 2.5, then 3.75.
void AutoPlayer::Follow(const std::vector<SeenThing>& seen, double time, Tracks& tracks, float* fastest) {
    Tracks& next = _nextTracks;
    next.clear();
    for (const SeenThing& thing : seen) {
        Track track{thing.Key, thing.World, glm::vec3(0.0f), time};
        // Needs time to have passed, or the division below would be by zero.
        if (const Track* last = TryGetTrack(tracks, thing.Key); last && time > last->Time) {
            const glm::vec3 step = thing.World - last->Position;
            if (glm::length(step) <= MaxStride) {
                const glm::vec3 velocity = step / static_cast<float>(time - last->Time);
                // Half of the last look and half of this one: steady against one jerky frame.
                track.Velocity = 0.5f * (velocity + last->Velocity);
                // Takes the raw velocity, since the averaged one reads only half on a thing's
                // second look. Height is left out, and the value only ever rises.
                if (fastest) *fastest = std::max(*fastest, glm::length(glm::vec3(velocity.x, 0, velocity.z)));
            }
        }
        next.push_back(track);
    }
    // Keys are entity ids: each thing is seen once per look.
    std::sort(next.begin(), next.end(), [](const Track& a, const Track& b) { return a.Key < b.Key; });
    // The old list had to stay whole until here, because the lookups above read it. Swapping also
    // keeps both buffers for the next look.
    tracks.swap(next);
}

// Must run before PlanShot in the same poll, which looks up these tracks by key. Only the balls
// feed the measured ball speed.
void AutoPlayer::Follow(const Picture& picture, double time) {
    Follow(picture.Enemies, time, _enemies, nullptr);
    Follow(picture.Multipliers, time, _multipliers, nullptr);
    Follow(picture.Balls, time, _balls, &_ballSpeed);
}

// Positions come from the picture and velocities from the tracks.
ShotPlan AutoPlayer::PlanShot(const Picture& picture) {
    ShotPlannerSettings settings;
    // Until a ball has been seen flying, a guess on the slow side: leading too little is the
    // smaller miss against walkers.
    if (_ballSpeed > 1.0f) settings.BallSpeed = _ballSpeed;
    // Keeps the plan within angles the finger can produce: sensitivity 10 on a display 1000 pixels
    // wide gives 49.95 degrees either way.
    settings.Reach = AimControl(FindSensitivity(), picture.Display.x).GetReach();
    settings.HasSideWalls = picture.HasSideWalls;
    settings.WallLeft = picture.SideWallLeft;
    settings.WallRight = picture.SideWallRight;
    _plannedEnemies.clear();
    for (const SeenThing& e : picture.Enemies) {
        const Track* track = TryGetTrack(_enemies, e.Key);
        _plannedEnemies.push_back({e.World, track ? track->Velocity : glm::vec3(0.0f), e.Amount});
    }
    _plannedMultipliers.clear();
    for (const SeenThing& m : picture.Multipliers) {
        const Track* track = TryGetTrack(_multipliers, m.Key);
        _plannedMultipliers.push_back({{m.World, track ? track->Velocity : glm::vec3(0.0f)}, m.Amount});
    }
    _plannedObstacles.clear();
    for (const SeenThing& o : picture.Obstacles)
        _plannedObstacles.push_back({o.World, o.Radius});
    _planner.SetSettings(settings);
    return _planner.Plan(picture.Launcher.World, _plannedEnemies, _plannedMultipliers, _plannedObstacles);
}

float AutoPlayer::AimX(const Picture& picture, const ShotPlan& plan) const {
    return AimControl(FindSensitivity(), picture.Display.x).PointerXFor(plan.Angle);
}

// Keeps the column and varies only the height, since the aim depends on x alone. The first height
// with no UI under it wins, starting with the configured one.
glm::vec2 AutoPlayer::FreeSpot(const Picture& picture, float x) const {
    const auto* ui = _engine->TryGetSubsystem<platform::ui::components::UiSystem>();
    const float h = static_cast<float>(picture.Display.y);
    for (float fraction : {_settings.AimHeight, 0.2f, 0.4f, 0.5f, 0.15f, 0.6f}) {
        const glm::vec2 spot{x, h * fraction};
        platform::scene::GameObject* under = nullptr;
        if (!ui || (!ui->FindUiTarget(spot, &under) && !under)) return spot;
    }
    // UI covers each height tried: the gesture goes to the configured height all the same.
    return {x, h * _settings.AimHeight};
}

// In shop mode the order makes the visit: buy while something can be bought, then go back, and
// enter the shop only if it has not been visited since the last NEXT or RETRY. The result can
// point into the picture, so it must not outlive it.
const SeenButton* AutoPlayer::PickButton(const Picture& picture) const {
    if (_settings.Mode == AutoPlayMode::Shop) {
        // A greyed buy button is not pressable: the coins do not reach its price.
        for (const SeenButton& button : picture.Buttons)
            if (button.Pressable && button.Label.rfind("BUY ", 0) == 0) return &button;
        if (const SeenButton* back = picture.TryGetButton("BACK")) return back;
        if (!_shopVisited)
            if (const SeenButton* shop = picture.TryGetButton("SHOP")) return shop;
    }
    for (const char* label : PlayButtons)
        if (const SeenButton* button = picture.TryGetButton(label)) return button;
    return nullptr;
}

// Returns true whenever there is a button to answer, even while still waiting to tap it, which
// keeps Poll from shooting meanwhile.
bool AutoPlayer::TapButton(const Picture& picture, std::int64_t frame) {
    const SeenButton* button = PickButton(picture);
    if (!button) {
        _steadyLabel.clear();
        return false;
    }
    const glm::vec2 centre = button->Rect.GetCenter();
    // Compares with the centre where the count began, not with the last look, so slow drift adds
    // up: at 0.2 pixels a frame the third frame starts the count again.
    if (button->Label != _steadyLabel || glm::length(centre - _steadyCentre) > 0.5f) {
        _steadyLabel = button->Label;
        _steadyCentre = centre;
        _steadySince = frame;
        return true;
    }
    // With SteadyFrames 10, a button still since frame 100 is tapped at 110 and released at 111.
    // With a cooldown of 30, the next tap can come at 141 at the earliest.
    if (frame - _steadySince < _settings.SteadyFrames || frame < _nextTapFrame) return true;
    _steps.push_back({frame, Gesture::Press, centre, false});
    _steps.push_back({frame + 1, Gesture::Release, centre, false});
    _nextTapFrame = frame + 1 + _settings.TapCooldownFrames;
    if (button->Label == "SHOP") _shopVisited = true;
    // A new round allows one more shop visit.
    if (button->Label == "NEXT" || button->Label == "RETRY") _shopVisited = false;
    ++_taps;
    // The event is built only for an open trace: building it allocates.
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit("autoplay", {{"op", "tap"}, {"label", button->Label}});
    return true;
}

bool AutoPlayer::Shoot(const Picture& picture, std::int64_t frame) {
    if (_settings.Mode == AutoPlayMode::Idle || !picture.Playing || !picture.HasLauncher ||
        picture.Reloading || picture.Enemies.empty() || frame <= _shotSettlesAt)
        return false;
    // This plan decides whether to shoot at all and gives a first x; the move steps plan again.
    const ShotPlan plan = PlanShot(picture);
    if (!plan.Valid) return false;
    const float x = AimX(picture, plan);
    // A person drags from where the thumb rests to the aim; the game reads only where it ends.
    const glm::vec2 start = FreeSpot(picture, static_cast<float>(picture.Display.x / 2));
    _steps.push_back({frame, Gesture::Press, start, false});
    // With HoldFrames 4 and a press at frame 100, the moves fall on 101 to 103 and the release on
    // 104. With 1 or less there are no moves, and the release comes one frame after the press.
    for (int i = 1; i < _settings.HoldFrames; ++i)
        _steps.push_back({frame + i, Gesture::Move, {x, start.y}, true});
    _steps.push_back({frame + std::max(1, _settings.HoldFrames), Gesture::Release, {x, start.y}, false});
    return true;
}

// Idle is not among these: Poll sends it to Shoot, which refuses it.
bool AutoPlayer::IsCareless() const {
    switch (_settings.Mode) {
    case AutoPlayMode::Straight:
    case AutoPlayMode::Random:
    case AutoPlayMode::Wiper:
    case AutoPlayMode::Slow:
        return true;
    default:
        return false;
    }
}

// Uses no plan and does not need an enemy in sight. Press and release share one spot, so the aim
// is not corrected during the hold.
bool AutoPlayer::TapCarelessly(const Picture& picture, std::int64_t frame, double time) {
    if (!picture.Playing || !picture.HasLauncher || frame <= _shotSettlesAt) return false;
    if (_settings.Mode == AutoPlayMode::Slow) {
        // A slow thumb keeps its own beat and does not watch the reload.
        if (time < _nextSlowTap) return false;
        // Counted from this tap, not from the missed beat, so a long pause is not followed by a
        // burst of taps.
        _nextSlowTap = time + _settings.SlowTapInterval;
    } else if (picture.Reloading) {
        return false;
    }
    // Seeded once, at the first careless tap: seeding at each tap would repeat the same draw.
    if (!_carelessSeeded) {
        _careless.SetSeed(platform::random::Random::Shared().GetSeed() ^ CarelessSalt);
        _carelessSeeded = true;
    }
    const float width = static_cast<float>(picture.Display.x);
    float x = static_cast<float>(picture.Display.x / 2);
    if (_settings.Mode == AutoPlayMode::Random || _settings.Mode == AutoPlayMode::Slow) {
        x = _careless.Range(0.5f, width - 0.5f);
    } else if (_settings.Mode == AutoPlayMode::Wiper && _settings.WiperPeriod > 0.0) {
        // A triangle wave from edge to edge and back. With a period of 4 s and a width of 1000, x
        // is 500 at 1 s, 999.5 at 2 s and 500 again at 3 s.
        const double phase = std::fmod(time / _settings.WiperPeriod, 1.0);
        const float across = static_cast<float>(phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase);
        x = 0.5f + across * (width - 1.0f);
    }
    const glm::vec2 spot = FreeSpot(picture, x);
    _steps.push_back({frame, Gesture::Press, spot, false});
    _steps.push_back({frame + std::max(1, _settings.HoldFrames), Gesture::Release, spot, false});
    if (platform::Trace::Get().IsOpen()) {
        const AimControl control(FindSensitivity(), picture.Display.x);
        platform::Trace::Get().Emit("autoplay", {{"op", "aim"},
                                                 {"angle", control.AngleFor(spot.x)},
                                                 {"seen", picture.Enemies.size()},
                                                 {"via", "careless"}});
    }
    return true;
}

void AutoPlayer::Poll(platform::input::InputState& state, const platform::input::InputClock& clock) {
    Picture::Capture(*_engine, _picture);
    const Picture& picture = _picture;
    Follow(picture, clock.Time);

    // Steps queued here are stamped with the current frame, so the press goes out in the loop
    // below, in this same poll.
    if (_steps.empty() && !TapButton(picture, clock.Frame)) {
        if (IsCareless())
            TapCarelessly(picture, clock.Frame, clock.Time);
        else
            Shoot(picture, clock.Frame);
    }

    // Steps are queued in frame order, so checking the front is enough. If frames were skipped,
    // the overdue steps are played together, still in order.
    while (!_steps.empty() && _steps.front().Frame <= clock.Frame) {
        Step step = _steps.front();
        // Removed before it is played, so the loop over later steps does not meet it; `step` is a
        // copy because erasing invalidates the front.
        _steps.erase(_steps.begin());
        switch (step.What) {
        case Gesture::Press:
            state.PressPointer(step.At);
            break;
        case Gesture::Move:
            if (step.Aim && picture.HasLauncher) {
                // Aim at where things are now: the crowd walked on since the press.
                const ShotPlan plan = PlanShot(picture);
                // Without a valid plan the finger stays at the x found earlier.
                if (plan.Valid) step.At.x = AimX(picture, plan);
                // Carries the new x to the release as well; otherwise the finger would jump back
                // to the aim planned at the press.
                for (Step& later : _steps)
                    if (later.What != Gesture::Press) later.At.x = step.At.x;
                // "angle" is what the finger's place means to the launcher, "wanted" what the plan
                // asked for; they differ only past the finger's reach.
                const AimControl control(FindSensitivity(), picture.Display.x);
                if (platform::Trace::Get().IsOpen())
                    platform::Trace::Get().Emit("autoplay", {{"op", "aim"},
                                                             {"angle", control.AngleFor(step.At.x)},
                                                             {"wanted", plan.Valid ? plan.Angle : 0.0f},
                                                             {"kills", plan.ExpectedKills},
                                                             {"seen", picture.Enemies.size()},
                                                             {"via", !plan.Valid              ? "none"
                                                                     : plan.ThroughMultiplier ? "multiplier"
                                                                     : plan.OffWall           ? "wall"
                                                                                              : "enemy"}});
            }
            state.MovePointer(step.At);
            break;
        case Gesture::Release:
            state.ReleasePointer(step.At);
            // Judged by the picture at release time, so a button tap released during play counts
            // too. A release at frame 104 holds back the next shot until frame 107.
            if (_settings.Mode != AutoPlayMode::Idle && picture.Playing) {
                ++_releases;
                _shotSettlesAt = clock.Frame + 2;
            }
            break;
        }
    }
}

} // namespace autoplay

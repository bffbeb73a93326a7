// Once a round is under way the frame allocates nothing. Counted allocation by allocation over
// the whole process, the physics and navigation libraries' own allocators included:
// - a steady stretch of the stress round (500 enemies streaming in, walking, dying and going back
//   to their pool, 35 balls bouncing);
// - a shipped level played through the real game from its start-up scene, with a finger that
//   presses, drags and releases ten times a second (the target line laid out again and again,
//   shots, copies at the gates, hits and kills), between waves and across a wave's start, and the
//   same level played by the automatic player.
#include "autoplay/AutoPlayer.h"
#include "autoplay/Picture.h"
#include "frame/RegisterAllTypes.h"
#include "game/components/GameComponents.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/ui/components/UiComponents.h"
#include "scenarios/StressRound.h"
#include "states/StateComponents.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/TestFrame.h"
#include "vibration/VibroSettings.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
    return support::CountedMalloc(size);
}
void* CountedBulletAlloc(std::size_t size) {
    return support::CountedMalloc(size);
}

void CountLibraryAllocations() {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
    dtAllocSetCustom(&CountedDetourAlloc, &std::free);
}

TEST(GameAllocationTests, ASteadyStretchOfTheStressRoundAllocatesNothing) {
    CountLibraryAllocations();
    bench::StressRound round(std::filesystem::path(BX_SOURCE_DIR) / "assets");
    // Until the field is full and every list, pool and cache has met its working size.
    round.Fill(bench::StressRound::Enemies, 60 * 20);
    ASSERT_EQ(round.CountEnemies(), bench::StressRound::Enemies);
    // Then until the balls' toll on the crowd has settled and every high-water mark is met.
    for (int i = 0; i < 600; ++i)
        round.Frame();

    int hits = 0;
    support::AllocationCounter allocations;
    for (int i = 0; i < 180; ++i) {
        round.Frame();
        hits += round.GetHits();
    }
    EXPECT_EQ(allocations.Stop(), 0);
    // The stretch was a real one: enemies were hit and the round went on.
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(round.IsPlaying());
    EXPECT_GE(round.CountEnemies(), 400u);
    EXPECT_EQ(round.CountBalls(), static_cast<std::uint32_t>(bench::StressRound::Balls));
}

template <class T>
std::uint32_t CountOf(ecs::World& world) {
    const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<T>());
    return pool ? pool->Count() : 0u;
}

/// What a stretch of play held, read from the world after every frame without allocating.
struct Stretch {
    int Frames = 0;
    int Aiming = 0;        ///< frames with an aim (and so a target line)
    int Shots = 0;         ///< reloads started
    int Copies = 0;        ///< balls made at a multiplier
    int Kills = 0;         ///< enemies newly killed
    int Playing = 0;       ///< frames of the playing state
    int WaveStarts = 0;    ///< waves started
    int ObjectChanges = 0; ///< frames that made or destroyed scene objects
    int MostFat = 0;       ///< the most heavy enemies alive at once
};

int CountWavesToCome(ecs::World& world) {
    auto* waves =
        static_cast<ecs::Pool<game::EnemyWaves>*>(world.TryGetPool(ecs::TypeIdOf<game::EnemyWaves>()));
    int count = 0;
    for (std::uint32_t i = 0; waves && i < waves->Count(); ++i)
        count += waves->At(waves->Entities()[i]).EnemyWaveAmount;
    return count;
}

std::size_t CountObjects(platform::scene::SceneManager& scenes) {
    std::size_t count = scenes.GetKeptScene().GetObjectCount();
    for (const platform::scene::Scene* scene : scenes.GetLoadedScenes())
        count += scene->GetObjectCount();
    return count;
}

/// The real game, headless, from its start-up scene, in the frame `bx --headless` runs (recording
/// haptics, audio and analytics), over an in-memory store that says which level comes first.
class Game {
public:
    explicit Game(int level) {
        _prefs.Disk()["rq_current_level"] = level - 1;
        _prefs.Reopen();
        vibration::VibroSettings::VibroEnabled = true;
        support::HeadlessEngineSettings settings;
        settings.RegisterTypes = game::RegisterAllTypes;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        auto& engine = _engine->GetEngine();
        support::GameFrameOptions frame;
        frame.Window = "1080x1920";
        support::AddGameFrame(engine, frame);
        _engine->Start(0);
    }
    ~Game() {
        _engine.reset();
        vibration::VibroSettings::VibroEnabled = false;
    }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    platform::input::components::InputSystem& GetInput() {
        return GetEngine().GetSubsystem<platform::input::components::InputSystem>();
    }
    std::int64_t GetFrame() { return static_cast<std::int64_t>(GetEngine().GetClock().GetFrameCount()); }

    /// Steps until the tap-to-start button is up; then the centre of its rectangle.
    glm::vec2 WaitForStartButton() {
        for (int i = 0; i < 600; ++i) {
            _engine->Step();
            if (auto* button = FindActive("TapToStartButton")) {
                _engine->Step(30); // laid out and slid in
                const auto& rect =
                    button->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
                return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
            }
        }
        ADD_FAILURE() << "no TAP TO START within 600 frames";
        return {};
    }

    /// Runs `frames` frames and says what they held.
    Stretch Play(int frames) {
        Stretch s;
        ecs::World* world = autoplay::Picture::TryFindWorld(GetEngine());
        if (!world) {
            ADD_FAILURE() << "the game's world is not up";
            return s;
        }
        std::uint32_t recharge = CountOf<game::Recharge>(*world),
                      copies = CountOf<game::AfterMultiplyTime>(*world), killed = CountOf<game::Kill>(*world);
        int waves = CountWavesToCome(*world);
        std::size_t objects = CountObjects(GetEngine().GetScenes());
        for (int i = 0; i < frames; ++i) {
            _engine->Step();
            ++s.Frames;
            const std::uint32_t r = CountOf<game::Recharge>(*world),
                                c = CountOf<game::AfterMultiplyTime>(*world), k = CountOf<game::Kill>(*world);
            const int w = CountWavesToCome(*world);
            const std::size_t o = CountObjects(GetEngine().GetScenes());
            s.Shots += r > recharge ? 1 : 0;
            s.Copies += c > copies ? static_cast<int>(c - copies) : 0;
            s.Kills += k > killed ? static_cast<int>(k - killed) : 0;
            s.WaveStarts += waves - w;
            s.ObjectChanges += o != objects ? 1 : 0;
            s.Aiming += CountOf<game::SecondPoint>(*world) > 0 ? 1 : 0;
            s.Playing += CountOf<states::GamePlayState>(*world) > 0 ? 1 : 0;
            s.MostFat = std::max(s.MostFat, static_cast<int>(CountOf<game::HealthPoint>(*world)));
            recharge = r;
            copies = c;
            killed = k;
            waves = w;
            objects = o;
        }
        return s;
    }

private:
    platform::scene::GameObject* FindActive(const std::string& name) {
        auto find = [&](platform::scene::GameObject& o, auto& self) -> platform::scene::GameObject* {
            if (!o.IsActiveInHierarchy()) return nullptr;
            if (o.GetName() == name) return &o;
            for (platform::scene::Transform* c : o.GetTransform().GetChildren())
                if (auto* hit = self(c->GetGameObject(), self)) return hit;
            return nullptr;
        };
        for (platform::scene::Scene* s : GetEngine().GetScenes().GetLoadedScenes())
            for (platform::scene::GameObject* root : s->GetRootObjects())
                if (auto* hit = find(*root, find)) return hit;
        return nullptr;
    }

    support::MemoryPrefs _prefs;
    std::unique_ptr<support::HeadlessEngine> _engine;
};

/// A finger that taps TAP TO START at `start`, then every 0.1 s presses, drags twice and lets go,
/// sweeping the middle of the screen from shot to shot.
std::string PressEveryTenthOfASecond(std::int64_t frame, glm::vec2 start, int presses) {
    auto at = [](std::int64_t f, const char* what, float x, float y) {
        return std::to_string(f) + "f " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    std::string script = at(frame, "press", start.x, start.y) + at(frame + 1, "release", start.x, start.y);
    int step = 0;
    auto x = [&] { return 340 + (++step * 53) % 400; };
    for (int i = 0; i < presses; ++i) {
        const std::int64_t f = frame + 30 + 6 * i;
        const int a = x(), b = x();
        script += at(f, "press", float(a), 900.0f) + at(f + 1, "move", float((a + b) / 2), 900.0f) +
                  at(f + 2, "move", float(b), 900.0f) + at(f + 3, "release", float(b), 900.0f);
    }
    return script;
}

struct RealRound {
    const char* Name;
    int Level;
    bool Automatic;
    int WarmUp;     ///< frames after TAP TO START before counting
    int Counted;    ///< frames counted
    bool WaveStart; ///< the stretch holds the start of a regular wave
};

class RealRoundAllocationTest : public testing::TestWithParam<RealRound> {};

TEST_P(RealRoundAllocationTest, ASteadyStretchOfARealRoundAllocatesNothing) {
    const RealRound& c = GetParam();
    CountLibraryAllocations();
    Game game(c.Level);
    const glm::vec2 start = game.WaitForStartButton();
    if (c.Automatic) {
        game.GetInput().SetSource(std::make_unique<autoplay::AutoPlayer>(game.GetEngine()));
    } else {
        std::string error;
        auto source = platform::input::ScriptedInputSource::Parse(
            PressEveryTenthOfASecond(game.GetFrame() + 1, start, (c.WarmUp + c.Counted) / 6), "finger",
            error);
        ASSERT_TRUE(source) << error;
        game.GetInput().SetSource(std::move(source));
    }
    const Stretch warm = game.Play(c.WarmUp);
    ASSERT_GT(warm.Playing, 0) << "the round never started";

    support::AllocationCounter allocations;
    const Stretch s = game.Play(c.Counted);
    const long counted = allocations.Stop();
    // The stretch was a real one: a round under way throughout, aimed, shot, multiplied and killed in.
    ASSERT_EQ(s.Playing, s.Frames) << "the round ended inside the stretch";
    // A wave starts from the spawner its level keeps, so a regular wave's start is steady play too.
    // Heavy enemies are made with the level and woken by their wave, but waking one still gives it
    // a physics body: the stretches hold none.
    if (c.WaveStart)
        EXPECT_GT(s.WaveStarts, 0) << "no wave started inside the stretch";
    else
        EXPECT_EQ(s.WaveStarts, 0) << "a wave started inside the stretch";
    EXPECT_EQ(s.ObjectChanges, 0) << "scene objects were made or destroyed inside the stretch";
    EXPECT_GT(s.Aiming, 0);
    EXPECT_GE(s.Shots, 3);
    EXPECT_GT(s.Copies, 0);
    EXPECT_GT(s.Kills, 0);
    EXPECT_EQ(counted, 0) << s.Frames << " frames: " << s.Aiming << " aiming, " << s.Shots << " shots, "
                          << s.Copies << " copies, " << s.Kills << " kills";
}

// Stretches of ten seconds, after the round has met its high-water marks (the most balls, copies and
// dying enemies at once so far; lists grow to them once): the finger on the first level, whose
// straight lane it can play, between waves and across the start of a regular wave; the automatic
// player in the last level's crowd of six streams, whose waves follow each other too closely for a
// stretch between them, across a wave start. Runs are repeatable, so the stretches are too.
INSTANTIATE_TEST_SUITE_P(Rounds, RealRoundAllocationTest,
                         testing::Values(RealRound{"Finger", 1, false, 1500, 600, false},
                                         RealRound{"AutomaticPlayer", 10, true, 3400, 600, true},
                                         RealRound{"FingerAcrossAWaveStart", 1, false, 1200, 600, true}),
                         [](const testing::TestParamInfo<RealRound>& info) { return info.param.Name; });

// Heavy enemies are made with their level, asleep, and their wave only wakes them: the frames
// around a heavy wave's start make no scene object. (Waking one still gives its body to physics,
// so these frames are not counted for allocations.)
TEST(GameAllocationTests, AHeavyWaveWakesEnemiesMadeWithTheLevel) {
    Game game(10);
    game.WaitForStartButton();
    // The last level's crowd beats a finger that does not aim: the automatic player keeps the
    // round going. The heavy wave starts between these frames, and the first heavy enemy dies
    // after them.
    game.GetInput().SetSource(std::make_unique<autoplay::AutoPlayer>(game.GetEngine()));
    ASSERT_GT(game.Play(300).Playing, 0) << "the round never started";
    const Stretch s = game.Play(500);
    ASSERT_EQ(s.Playing, s.Frames) << "the round ended inside the stretch";
    EXPECT_GT(s.WaveStarts, 0);
    EXPECT_GT(s.MostFat, 0) << "no heavy enemy came";
    EXPECT_EQ(s.ObjectChanges, 0) << "scene objects were made or destroyed around the heavy wave";
}

} // namespace

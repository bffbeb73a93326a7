// The game's heaviest frame, headless: the stress level (500 default enemies walking towards the
// launcher from fifty wave points, 35 balls kept bouncing through them) run by the game's own
// group, prefabs and level data, timed per frame and split into game systems, physics and
// navigation, with the work done beside the times so that two runs can be compared for equal work.
//
// In the same process the bare libraries (Bullet and DetourCrowd with the same colliders, balls,
// agents and crowd settings, copied from the running game) replay the same frames: every enemy
// starts walking, dies and goes back to its pool when it did in the game. Game and bare take turns,
// a block of frames each, so that the load of a shared machine falls on both alike; `ratio R` is the
// whole game frame's median over the bare frame's, printed with the spread of the per-block ratios.
// Both sides' physics counters are printed, and the program fails when the work per frame (bodies
// simulated, manifolds, touching manifolds, agents walking, avoidance samples) differs by more
// than 5 %. The bare libraries then replay the round with the libraries' defaults (the level's
// choices of avoidance, mesh cell size and broadphase set against the libraries out of the box),
// and the game plays the same round once more with those choices put back to the defaults, so
// that the ball hits and arrivals the choices cost or save are seen beside the times.
//
// Run: build/release/bench/bx_bench_game [--benchmark_filter=...]

#include "BareWorld.h"
#include "scenarios/StressRound.h"

#include <benchmark/benchmark.h>

#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int WarmupLimit = 60 * 20; // frames to fill the field
constexpr int SettleFrames = 120;
constexpr int MeasuredFrames = 600;
constexpr double FrameSeconds = 1.0 / 60.0;

struct Series {
    std::vector<double> Game, Physics, Navigation, Total;
    double Enemies = 0, Walking = 0, Balls = 0, Samples = 0, Hits = 0, Arrivals = 0;
    double Objects = 0, Simulated = 0, Pairs = 0, FarPairs = 0, Manifolds = 0, Touching = 0;
    int FarMin = 1 << 30, FarMax = 0;
    void Add(const bench::PhysicsWork& w) {
        Objects += w.Objects;
        Simulated += w.Simulated;
        Pairs += w.Pairs;
        FarPairs += w.FarPairs;
        Manifolds += w.Manifolds;
        Touching += w.TouchingManifolds;
        FarMin = std::min(FarMin, w.FarPairs);
        FarMax = std::max(FarMax, w.FarPairs);
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// The game round, and the bare worlds copied from it where the measured frames begin.
struct Run {
    std::unique_ptr<bench::StressRound> Round;
    std::unique_ptr<bench::BareWorld> Bare;
    std::unique_ptr<bench::BareWorld> BareDefaults;
};

Run gRun;
std::uint32_t gFilters = 0; // the game world's filters and component types, for the entity benchmark
std::uint32_t gTypes = 0;
Series gGame;
Series gBare;
Series gBareDefaults;
Series gGameDefaults;

std::unique_ptr<bench::StressRound> MakeRound(bench::StressRound::Settings settings, std::uint32_t seed = 1) {
    auto round =
        std::make_unique<bench::StressRound>(std::filesystem::path(BX_SOURCE_DIR) / "assets", settings, seed);
    round->Fill(bench::StressRound::Enemies, WarmupLimit);
    for (int i = 0; i < SettleFrames; ++i)
        round->Frame();
    return round;
}

Run& GetRun() {
    if (!gRun.Round) {
        gRun.Round = MakeRound(bench::StressRound::Settings::Level);
        const bench::BareRound copy = gRun.Round->GetBareRound();
        gRun.Bare =
            std::make_unique<bench::BareWorld>(gRun.Round->GetEngine(), copy, bench::BareSettings::Game);
        gRun.BareDefaults = std::make_unique<bench::BareWorld>(gRun.Round->GetEngine(), copy,
                                                               bench::BareSettings::LibraryDefaults);
        gRun.Round->StartRecording();
        gFilters = gRun.Round->GetWorld().FilterCount();
        gTypes = gRun.Round->GetWorld().PoolCount();
    }
    return gRun;
}

void RecordGameFrame(bench::StressRound& round, Series& series) {
    round.Frame();
    const bench::FrameSplit& s = round.GetSplit();
    series.Game.push_back(s.Game);
    series.Physics.push_back(s.Physics);
    series.Navigation.push_back(s.Navigation);
    series.Total.push_back(s.Total);
    series.Enemies += round.CountEnemies();
    series.Walking += round.CountWalking();
    series.Balls += round.CountBalls();
    series.Samples += round.GetAvoidanceSamples();
    series.Hits += round.GetHits();
    series.Arrivals += round.GetArrivals();
    if (auto* physics = round.GetEngine().TryGetSubsystem<platform::physics::PhysicsSystem>())
        series.Add(bench::CountPhysicsWork(physics->GetWorld().GetBulletWorld()));
}

void RunGame(benchmark::State& state, bench::StressRound& round, Series& series) {
    for (auto _ : state) {
        RecordGameFrame(round, series);
        state.SetIterationTime(series.Total.back() * 1e-6);
    }
    if (!round.IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

void RecordBareFrame(bench::BareWorld& bare, int frame, Series& series) {
    double nav = 0.0, physics = 0.0;
    bare.Frame(GetRun().Round->GetRecording(), GetRun().Round->GetBallRecording(), frame, nav, physics);
    series.Navigation.push_back(nav);
    series.Physics.push_back(physics);
    series.Total.push_back(nav + physics);
    series.Enemies += bare.GetEnemyCount();
    series.Walking += bare.GetAgentCount();
    series.Balls += bare.GetBallCount();
    series.Samples += bare.GetAvoidanceSamples();
    series.Hits += bare.GetKills();
    series.Add(bench::CountPhysicsWork(bare.GetBulletWorld()));
}

void RunBare(benchmark::State& state, bench::BareWorld& bare, Series& series) {
    int frame = 0;
    for (auto _ : state) {
        RecordBareFrame(bare, frame++, series);
        state.SetIterationTime(series.Total.back() * 1e-6);
    }
}

// The game and the bare libraries take turns, a block of frames each, so that the load of a
// shared machine falls on both alike: the bare block replays the frames the game block just
// recorded. Each pair of blocks gives one ratio; their spread says how far to trust `ratio R`.
constexpr int BlockFrames = 20;
std::vector<double> gBlockRatios;

void BM_GameAndBareInterleaved(benchmark::State& state) {
    Run& run = GetRun();
    for (auto _ : state) {
        double total = 0.0;
        for (int block = 0; block * BlockFrames < MeasuredFrames; ++block) {
            const std::size_t gameFrom = gGame.Total.size();
            const std::size_t bareFrom = gBare.Total.size();
            for (int i = 0; i < BlockFrames; ++i)
                RecordGameFrame(*run.Round, gGame);
            for (int i = 0; i < BlockFrames; ++i)
                RecordBareFrame(*run.Bare, block * BlockFrames + i, gBare);
            const std::vector<double> game(gGame.Total.begin() + static_cast<std::ptrdiff_t>(gameFrom),
                                           gGame.Total.end());
            const std::vector<double> bare(gBare.Total.begin() + static_cast<std::ptrdiff_t>(bareFrom),
                                           gBare.Total.end());
            gBlockRatios.push_back(Percentile(game, 0.5) / Percentile(bare, 0.5));
            for (double t : game)
                total += t;
            for (double t : bare)
                total += t;
        }
        state.SetIterationTime(total * 1e-6);
    }
    if (!run.Round->IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

// The libraries out of the box, replaying the same round.
void BM_BareDefaultsFrame(benchmark::State& state) {
    RunBare(state, *GetRun().BareDefaults, gBareDefaults);
}

// The game itself with the level's choices put back to the libraries' defaults: its hits and
// arrivals are what the choices are held to.
void BM_GameDefaultsFrame(benchmark::State& state) {
    gRun = {}; // one round at a time: both would share the process's services
    std::unique_ptr<bench::StressRound> round = MakeRound(bench::StressRound::Settings::LibraryDefaults);
    RunGame(state, *round, gGameDefaults);
}

// Hits and arrivals of one round are chaotic (a ball a hair to the side meets another crowd), so the
// choices are held to the defaults over several rounds: more seeds of both, untimed.
constexpr std::uint32_t OutcomeSeeds = 12;
struct Outcome {
    double Hits = 0, Arrivals = 0, Frames = 0;
};
Outcome gOutcomeLevel;
Outcome gOutcomeDefaults;

void Play(bench::StressRound::Settings settings, std::uint32_t seed, Outcome& outcome) {
    std::unique_ptr<bench::StressRound> round = MakeRound(settings, seed);
    for (int i = 0; i < MeasuredFrames && round->IsPlaying(); ++i) {
        round->Frame();
        outcome.Hits += round->GetHits();
        outcome.Arrivals += round->GetArrivals();
        outcome.Frames += 1;
    }
}

void BM_OutcomesOverSeeds(benchmark::State& state) {
    gRun = {};
    for (auto _ : state)
        for (std::uint32_t seed = 1; seed <= OutcomeSeeds; ++seed) {
            Play(bench::StressRound::Settings::Level, seed, gOutcomeLevel);
            Play(bench::StressRound::Settings::LibraryDefaults, seed, gOutcomeDefaults);
        }
}

BENCHMARK(BM_GameAndBareInterleaved)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDefaultsFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDefaultsFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutcomesOverSeeds)->Iterations(1)->Unit(benchmark::kSecond);

void PrintRow(const char* name, const std::vector<double>& v) {
    std::printf("  %-12s p50 %8.1f   p95 %8.1f\n", name, Percentile(v, 0.5), Percentile(v, 0.95));
}

void PrintSplit(const char* title, const Series& s, bool isGame) {
    if (s.Total.empty()) return;
    const double frames = static_cast<double>(s.Total.size());
    std::printf("%s, microseconds (%zu frames)\n", title, s.Total.size());
    if (isGame) PrintRow("game", s.Game);
    PrintRow("physics", s.Physics);
    PrintRow("navigation", s.Navigation);
    PrintRow("whole frame", s.Total);
    std::printf("  work: enemies %.0f (walking %.0f), balls %.0f, avoidance samples/frame %.0f, ",
                s.Enemies / frames, s.Walking / frames, s.Balls / frames, s.Samples / frames);
    std::printf(
        "  physics/frame: broadphase objects %.0f (simulated %.0f), pairs %.0f, pairs more than 0.2 m "
        "apart %.1f (%d to %d), manifolds %.1f, touching %.1f\n",
        s.Objects / frames, s.Simulated / frames, s.Pairs / frames, s.FarPairs / frames, s.FarMin, s.FarMax,
        s.Manifolds / frames, s.Touching / frames);
    if (isGame)
        std::printf("ball hits/s %.1f, arrivals/s %.2f\n", s.Hits / (frames * FrameSeconds),
                    s.Arrivals / (frames * FrameSeconds));
    else
        std::printf("kills replayed/s %.1f\n", s.Hits / (frames * FrameSeconds));
}

double Median(const Series& s) {
    return Percentile(s.Total, 0.5);
}

// The bare run must do the game's work: counters more than 5 % apart make the ratio meaningless.
bool SameWork(const Series& game, const Series& bare) {
    if (game.Total.empty() || bare.Total.empty()) return true;
    const double gf = static_cast<double>(game.Total.size());
    const double bf = static_cast<double>(bare.Total.size());
    struct Counter {
        const char* Name;
        double Game, Bare;
    };
    const Counter counters[] = {
        {"simulated bodies", game.Simulated / gf, bare.Simulated / bf},
        {"manifolds", game.Manifolds / gf, bare.Manifolds / bf},
        {"touching manifolds", game.Touching / gf, bare.Touching / bf},
        {"agents walking", game.Walking / gf, bare.Walking / bf},
        {"avoidance samples", game.Samples / gf, bare.Samples / bf},
    };
    bool same = true;
    for (const Counter& c : counters) {
        const double scale = std::max(std::abs(c.Game), std::abs(c.Bare));
        const bool close = scale == 0.0 || std::abs(c.Game - c.Bare) <= 0.05 * scale;
        std::printf("  %-20s game %10.1f   bare %10.1f   %s\n", c.Name, c.Game, c.Bare,
                    close ? "ok" : "DIFFER");
        same = same && close;
    }
    return same;
}

bool gSameWork = true;

void Report() {
    std::printf("\n");
    if (gFilters > 0) std::printf("game world: %u filters alive, %u component types\n", gFilters, gTypes);
    if (gRun.Round) {
        const platform::scene::SceneManager& scenes = gRun.Round->GetEngine().GetScenes();
        std::printf("components the frame walks: fixed update %zu, update %zu, late update %zu\n",
                    scenes.GetWalkSize(platform::scene::HookFixedUpdate),
                    scenes.GetWalkSize(platform::scene::HookUpdate),
                    scenes.GetWalkSize(platform::scene::HookLateUpdate));
    }
    PrintSplit("game frame, the level's settings", gGame, true);
    PrintSplit("bare Bullet + DetourCrowd, the game's settings", gBare, false);
    PrintSplit("bare Bullet + DetourCrowd, the libraries' defaults", gBareDefaults, false);
    PrintSplit("game frame, the libraries' defaults", gGameDefaults, true);
    if (gOutcomeLevel.Frames > 0 && gOutcomeDefaults.Frames > 0) {
        const auto perSecond = [](double count, const Outcome& o) {
            return count / (o.Frames * FrameSeconds);
        };
        const double hits = perSecond(gOutcomeLevel.Hits, gOutcomeLevel);
        const double defaultHits = perSecond(gOutcomeDefaults.Hits, gOutcomeDefaults);
        std::printf("over seeds 1-%u: ball hits/s %.1f (level) vs %.1f (defaults), %+.1f %%; arrivals/s %.2f "
                    "vs %.2f\n",
                    OutcomeSeeds, hits, defaultHits, 100.0 * (hits - defaultHits) / defaultHits,
                    perSecond(gOutcomeLevel.Arrivals, gOutcomeLevel),
                    perSecond(gOutcomeDefaults.Arrivals, gOutcomeDefaults));
    }
    if (!gGame.Total.empty() && !gBareDefaults.Total.empty())
        std::printf("game frame over bare defaults %.3f\n", Median(gGame) / Median(gBareDefaults));
    if (!gGame.Total.empty() && !gBare.Total.empty()) {
        std::printf("work per frame, game against bare (at most 5 %% apart):\n");
        gSameWork = SameWork(gGame, gBare);
    }
    if (!gBlockRatios.empty())
        std::printf("per-block ratios (%zu blocks of %d frames): min %.3f  p25 %.3f  median %.3f  p75 %.3f  "
                    "max %.3f\n",
                    gBlockRatios.size(), BlockFrames, Percentile(gBlockRatios, 0.0),
                    Percentile(gBlockRatios, 0.25), Percentile(gBlockRatios, 0.5),
                    Percentile(gBlockRatios, 0.75), Percentile(gBlockRatios, 1.0));
    if (!gGame.Total.empty() && !gBare.Total.empty())
        std::printf("ratio R %.3f\n", Median(gGame) / Median(gBare));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report();
    gRun = {};
    if (!gSameWork) {
        std::printf("the bare run did not do the game's work: the ratio compares unlike frames\n");
        return 1;
    }
    return 0;
}

// The game's heaviest frame, headless: the stress level (500 default enemies walking towards the
// launcher from fifty wave points, 35 balls kept bouncing through them) run by the game's own
// group, prefabs and level data, timed per frame and split into game systems, physics and
// navigation, with the work done beside the times so that two runs can be compared for equal work.
//
// In the same process the bare libraries (Bullet and DetourCrowd with the same colliders, balls,
// agents and crowd settings, copied from the running game) replay the same frames: every enemy
// starts walking, is retuned, dies and goes back to its pool when it did in the game, every ball
// enters and leaves when it did (thrown, or a multiply's copy), and the moving bodies start each
// frame where the game's stood. Game and bare take turns, a block of frames each, so that the load
// of a shared machine falls on both alike; `ratio R` is the whole game frame's median over the bare
// frame's, printed with the spread of the per-block ratios. Both sides' counters are printed, and
// the program fails when the work per frame (bodies simulated, manifolds, touching manifolds,
// agents walking, avoidance samples) differs by more than 5 %. The same comparison runs at 100,
// 250, 500 and 1,000 enemies in play, in one table. The bare libraries then replay the round with
// the libraries' defaults (the level's choices of avoidance, mesh cell size and broadphase set
// against the libraries out of the box), and the game plays the same round once more with those
// choices put back to the defaults, so that the ball hits and arrivals the choices cost or save are
// seen beside the times; over twelve seeds the level's eased avoidance search (a cheaper one for
// agents alone or at the back of the crowd) is held to one search for all the same way.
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
#include <string>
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
    double PerFrame(double sum) const {
        return Total.empty() ? 0.0 : sum / static_cast<double>(Total.size());
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double Median(const Series& s) {
    return Percentile(s.Total, 0.5);
}

// The game round, and the bare worlds copied from it where the measured frames begin.
struct Run {
    std::unique_ptr<bench::StressRound> Round;
    std::unique_ptr<bench::BareWorld> Bare;
    std::unique_ptr<bench::BareWorld> BareDefaults;
    int BareFrame = 0;
};

// Game and bare over the same frames, and the ratio of each pair of blocks.
struct Duel {
    Series Game, Bare;
    std::vector<double> BlockRatios;
};

Run gRun;
std::uint32_t gFilters = 0; // the game world's filters and component types, for the entity benchmark
std::uint32_t gTypes = 0;
std::size_t gWalks[3] = {0, 0, 0};
Duel gMain;
Series gBareDefaults;
Series gGameDefaults;

std::unique_ptr<bench::StressRound> MakeRound(bench::StressRound::Settings settings, std::uint32_t seed = 1,
                                              std::uint32_t enemies = bench::StressRound::Enemies,
                                              int warmup = WarmupLimit, int settle = SettleFrames) {
    auto round = std::make_unique<bench::StressRound>(std::filesystem::path(BX_SOURCE_DIR) / "assets",
                                                      settings, seed, enemies);
    round->Fill(enemies, warmup);
    for (int i = 0; i < settle; ++i)
        round->Frame();
    return round;
}

// Copies the bare worlds from the round as it stands, and starts recording for them.
void Pair(Run& run, bool withDefaults) {
    const bench::BareRound copy = run.Round->GetBareRound();
    run.Bare = std::make_unique<bench::BareWorld>(run.Round->GetEngine(), copy, bench::BareSettings::Game);
    if (withDefaults)
        run.BareDefaults = std::make_unique<bench::BareWorld>(run.Round->GetEngine(), copy,
                                                              bench::BareSettings::LibraryDefaults);
    run.Round->StartRecording();
    run.BareFrame = 0;
}

Run& GetRun() {
    if (!gRun.Round) {
        gRun.Round = MakeRound(bench::StressRound::Settings::Level);
        Pair(gRun, true);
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

void RecordBareFrame(bench::BareWorld& bare, const bench::BareRecording& recording, int frame,
                     Series& series) {
    double nav = 0.0, physics = 0.0;
    bare.Frame(recording, frame, nav, physics);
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

// The game and the bare libraries take turns, a block of frames each, so that the load of a
// shared machine falls on both alike: the bare block replays the frames the game block just
// recorded. Each pair of blocks gives one ratio; their spread says how far to trust `ratio R`.
constexpr int BlockFrames = 20;

double Interleave(Run& run, int frames, Duel& duel) {
    double total = 0.0;
    for (int block = 0; block * BlockFrames < frames; ++block) {
        const std::size_t gameFrom = duel.Game.Total.size();
        const std::size_t bareFrom = duel.Bare.Total.size();
        for (int i = 0; i < BlockFrames; ++i)
            RecordGameFrame(*run.Round, duel.Game);
        for (int i = 0; i < BlockFrames; ++i)
            RecordBareFrame(*run.Bare, run.Round->GetRecording(), run.BareFrame++, duel.Bare);
        const std::vector<double> game(duel.Game.Total.begin() + static_cast<std::ptrdiff_t>(gameFrom),
                                       duel.Game.Total.end());
        const std::vector<double> bare(duel.Bare.Total.begin() + static_cast<std::ptrdiff_t>(bareFrom),
                                       duel.Bare.Total.end());
        duel.BlockRatios.push_back(Percentile(game, 0.5) / Percentile(bare, 0.5));
        for (double t : game)
            total += t;
        for (double t : bare)
            total += t;
    }
    return total;
}

void BM_GameAndBareInterleaved(benchmark::State& state) {
    Run& run = GetRun();
    for (auto _ : state)
        state.SetIterationTime(Interleave(run, MeasuredFrames, gMain) * 1e-6);
    const platform::scene::SceneManager& scenes = run.Round->GetEngine().GetScenes();
    gWalks[0] = scenes.GetWalkSize(platform::scene::HookFixedUpdate);
    gWalks[1] = scenes.GetWalkSize(platform::scene::HookUpdate);
    gWalks[2] = scenes.GetWalkSize(platform::scene::HookLateUpdate);
    if (!run.Round->IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

// The game's frames alone, for a profiler (the warm-up's frames are the game's too):
//   perf record -g build/release/bench/bx_bench_game --benchmark_filter=BM_GameFrameAlone
// then `perf report --no-children --sort dso` splits the samples into Detour, Bullet and ours.
void BM_GameFrameAlone(benchmark::State& state) {
    Run& run = GetRun();
    Series series;
    for (auto _ : state) {
        RecordGameFrame(*run.Round, series);
        state.SetIterationTime(series.Total.back() * 1e-6);
    }
    if (!run.Round->IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

// The libraries out of the box, replaying the same round.
void BM_BareDefaultsFrame(benchmark::State& state) {
    Run& run = GetRun();
    int frame = 0;
    for (auto _ : state) {
        RecordBareFrame(*run.BareDefaults, run.Round->GetRecording(), frame++, gBareDefaults);
        state.SetIterationTime(gBareDefaults.Total.back() * 1e-6);
    }
}

// The game itself with the level's choices put back to the libraries' defaults: its hits and
// arrivals are what the choices are held to.
void BM_GameDefaultsFrame(benchmark::State& state) {
    gRun = {}; // one round at a time: both would share the process's services
    std::unique_ptr<bench::StressRound> round = MakeRound(bench::StressRound::Settings::LibraryDefaults);
    for (auto _ : state) {
        RecordGameFrame(*round, gGameDefaults);
        state.SetIterationTime(gGameDefaults.Total.back() * 1e-6);
    }
    if (!round->IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

// The same comparison with fewer and more enemies in play: the pool holds as many as walk at once.
// The balls first mow down most of a freshly filled field, and the waves take some fifteen seconds
// to bring it back to its steady mix of walking and dying enemies: only then are frames measured.
constexpr std::uint32_t ScaleEnemies[] = {100, 250, 500, 1000};
constexpr int ScaleSettleFrames = 60 * 15;
constexpr int ScaleFrames = 300;
struct ScaleRow {
    std::uint32_t Enemies = 0;
    Duel Result;
};
std::vector<ScaleRow> gScale;

void BM_Scaling(benchmark::State& state) {
    gRun = {};
    for (auto _ : state)
        for (std::uint32_t enemies : ScaleEnemies) {
            Run run;
            run.Round = MakeRound(bench::StressRound::Settings::Level, 1, enemies, 4 * WarmupLimit,
                                  ScaleSettleFrames);
            Pair(run, false);
            ScaleRow& row = gScale.emplace_back();
            row.Enemies = enemies;
            Interleave(run, ScaleFrames, row.Result);
            if (!run.Round->IsPlaying()) state.SkipWithError("a scaling round ended during its frames");
        }
}

// Hits and arrivals of one round are chaotic (a ball a hair to the side meets another crowd), so the
// choices are held to the defaults over several rounds: more seeds of both, untimed.
constexpr std::uint32_t OutcomeSeeds = 12;
struct Outcome {
    double Hits = 0, Arrivals = 0, Frames = 0, Samples = 0;
    std::vector<double> Times; // whole frames, microseconds
};
Outcome gOutcomeLevel;
Outcome gOutcomeDefaults;
Outcome gOutcomeSingle;

void Play(bench::StressRound::Settings settings, std::uint32_t seed, Outcome& outcome) {
    std::unique_ptr<bench::StressRound> round = MakeRound(settings, seed);
    for (int i = 0; i < MeasuredFrames && round->IsPlaying(); ++i) {
        round->Frame();
        outcome.Hits += round->GetHits();
        outcome.Arrivals += round->GetArrivals();
        outcome.Frames += 1;
        outcome.Samples += round->GetAvoidanceSamples();
        outcome.Times.push_back(round->GetSplit().Total);
    }
}

void BM_OutcomesOverSeeds(benchmark::State& state) {
    gRun = {};
    for (auto _ : state)
        for (std::uint32_t seed = 1; seed <= OutcomeSeeds; ++seed) {
            Play(bench::StressRound::Settings::Level, seed, gOutcomeLevel);
            Play(bench::StressRound::Settings::LibraryDefaults, seed, gOutcomeDefaults);
            Play(bench::StressRound::Settings::SingleAvoidance, seed, gOutcomeSingle);
        }
}

BENCHMARK(BM_GameAndBareInterleaved)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameAlone)->Iterations(2 * MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDefaultsFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDefaultsFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scaling)->Iterations(1)->Unit(benchmark::kSecond);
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
    std::printf("  work: enemies %.0f (walking %.0f), balls %.0f, avoidance samples/frame %.0f\n",
                s.Enemies / frames, s.Walking / frames, s.Balls / frames, s.Samples / frames);
    std::printf(
        "  physics/frame: broadphase objects %.0f (simulated %.0f), pairs %.0f, pairs more than 0.2 m "
        "apart %.1f (%d to %d), manifolds %.1f, touching %.1f\n",
        s.Objects / frames, s.Simulated / frames, s.Pairs / frames, s.FarPairs / frames, s.FarMin, s.FarMax,
        s.Manifolds / frames, s.Touching / frames);
    if (isGame)
        std::printf("  ball hits/s %.1f, arrivals/s %.2f\n", s.Hits / (frames * FrameSeconds),
                    s.Arrivals / (frames * FrameSeconds));
    else
        std::printf("  kills replayed/s %.1f\n", s.Hits / (frames * FrameSeconds));
}

// The bare run must do the game's work: counters more than 5 % apart make the ratio meaningless.
// Prints each counter when `print`; returns the name of the first that differs, or null.
const char* SameWork(const Series& game, const Series& bare, bool print) {
    struct Counter {
        const char* Name;
        double Game, Bare;
    };
    const Counter counters[] = {
        {"simulated bodies", game.PerFrame(game.Simulated), bare.PerFrame(bare.Simulated)},
        {"manifolds", game.PerFrame(game.Manifolds), bare.PerFrame(bare.Manifolds)},
        {"touching manifolds", game.PerFrame(game.Touching), bare.PerFrame(bare.Touching)},
        {"agents walking", game.PerFrame(game.Walking), bare.PerFrame(bare.Walking)},
        {"avoidance samples", game.PerFrame(game.Samples), bare.PerFrame(bare.Samples)},
    };
    const char* differs = nullptr;
    for (const Counter& c : counters) {
        const double scale = std::max(std::abs(c.Game), std::abs(c.Bare));
        const bool close = scale == 0.0 || std::abs(c.Game - c.Bare) <= 0.05 * scale;
        if (print)
            std::printf("  %-20s game %10.1f   bare %10.1f   %+6.1f %%  %s\n", c.Name, c.Game, c.Bare,
                        scale == 0.0 ? 0.0 : 100.0 * (c.Game - c.Bare) / c.Bare, close ? "ok" : "DIFFER");
        if (!close && !differs) differs = c.Name;
    }
    return differs;
}

void PrintBlocks(const std::vector<double>& ratios) {
    std::printf("per-block ratios (%zu blocks of %d frames): min %.3f  p25 %.3f  median %.3f  p75 %.3f  "
                "max %.3f\n",
                ratios.size(), BlockFrames, Percentile(ratios, 0.0), Percentile(ratios, 0.25),
                Percentile(ratios, 0.5), Percentile(ratios, 0.75), Percentile(ratios, 1.0));
}

bool Report() {
    bool same = true;
    std::printf("\n");
    if (gFilters > 0) std::printf("game world: %u filters alive, %u component types\n", gFilters, gTypes);
    if (!gMain.Game.Total.empty())
        std::printf("components the frame walks: fixed update %zu, update %zu, late update %zu\n", gWalks[0],
                    gWalks[1], gWalks[2]);
    PrintSplit("game frame, the level's settings", gMain.Game, true);
    PrintSplit("bare Bullet + DetourCrowd, the game's settings", gMain.Bare, false);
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
    if (gOutcomeLevel.Frames > 0 && gOutcomeSingle.Frames > 0) {
        // The level's cheaper search for agents alone or at the back is only worth having if the
        // game plays the same: hits and arrivals a second within 5 % of one search for all.
        const auto perSecond = [](double count, const Outcome& o) {
            return count / (o.Frames * FrameSeconds);
        };
        const auto apart = [](double a, double b) {
            return std::max(a, b) == 0.0 ? 0.0 : 100.0 * (a - b) / std::max(a, b);
        };
        const double hits = perSecond(gOutcomeSingle.Hits, gOutcomeSingle);
        const double easedHits = perSecond(gOutcomeLevel.Hits, gOutcomeLevel);
        const double arrivals = perSecond(gOutcomeSingle.Arrivals, gOutcomeSingle);
        const double easedArrivals = perSecond(gOutcomeLevel.Arrivals, gOutcomeLevel);
        const bool holds =
            std::abs(apart(easedHits, hits)) <= 5.0 && std::abs(apart(easedArrivals, arrivals)) <= 5.0;
        std::printf(
            "over seeds 1-%u, one avoidance search for all vs the level's eased search for agents alone or "
            "at the back: ball hits/s %.1f vs %.1f (%+.1f %%), arrivals/s %.2f vs %.2f, avoidance "
            "samples/frame %.0f vs %.0f, frame p50 %.1f vs %.1f us (not interleaved): %s\n",
            OutcomeSeeds, hits, easedHits, apart(easedHits, hits), arrivals, easedArrivals,
            gOutcomeSingle.Samples / gOutcomeSingle.Frames, gOutcomeLevel.Samples / gOutcomeLevel.Frames,
            Percentile(gOutcomeSingle.Times, 0.5), Percentile(gOutcomeLevel.Times, 0.5),
            holds ? "the play holds" : "the play changes");
    }
    if (!gMain.Game.Total.empty() && !gBareDefaults.Total.empty())
        std::printf("game frame over bare defaults %.3f\n", Median(gMain.Game) / Median(gBareDefaults));
    if (!gScale.empty()) {
        std::printf("scaling, game and bare interleaved, %d frames each, microseconds:\n", ScaleFrames);
        std::printf("  %7s %8s %8s %7s %10s %10s %9s %9s %9s %8s  %s\n", "pool", "in play", "walking",
                    "balls", "game p50", "bare p50", "ratio R", "block p25", "block p75", "touching", "work");
        for (const ScaleRow& row : gScale) {
            const Series& g = row.Result.Game;
            const Series& b = row.Result.Bare;
            const char* differs = SameWork(g, b, false);
            same = same && !differs;
            std::printf("  %7u %8.0f %8.0f %7.0f %10.1f %10.1f %9.3f %9.3f %9.3f %8.0f  %s\n", row.Enemies,
                        g.PerFrame(g.Enemies), g.PerFrame(g.Walking), g.PerFrame(g.Balls), Median(g),
                        Median(b), Median(g) / Median(b), Percentile(row.Result.BlockRatios, 0.25),
                        Percentile(row.Result.BlockRatios, 0.75), g.PerFrame(g.Touching),
                        differs ? (std::string("DIFFER: ") + differs).c_str() : "same");
        }
        for (const ScaleRow& row : gScale) {
            if (!SameWork(row.Result.Game, row.Result.Bare, false)) continue;
            std::printf("  pool %u, work per frame:\n", row.Enemies);
            SameWork(row.Result.Game, row.Result.Bare, true);
        }
    }
    if (!gMain.Game.Total.empty() && !gMain.Bare.Total.empty()) {
        std::printf("work per frame, game against bare (at most 5 %% apart):\n");
        same = !SameWork(gMain.Game, gMain.Bare, true) && same;
        PrintBlocks(gMain.BlockRatios);
        std::printf("ratio R %.3f\n", Median(gMain.Game) / Median(gMain.Bare));
    }
    return same;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool same = Report();
    gRun = {};
    if (!same) {
        std::printf("the bare run did not do the game's work: the ratio compares unlike frames\n");
        return 1;
    }
    return 0;
}

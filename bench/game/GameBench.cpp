// The game's heaviest frame, headless: the stress level (500 default enemies walking towards the
// launcher from twenty wave points, 35 balls kept bouncing through them) run by the game's own
// group, prefabs and level data, timed per frame and split into game systems, physics and
// navigation, with the work done beside the times so that two runs can be compared for equal work.
// In the same run the bare libraries (Bullet and DetourCrowd with the same colliders, balls,
// agents and crowd settings, copied from the running game) do the same frames; the last line is
// `ratio R`, the whole game frame's median over the bare frame's median.
//
// Run: build/release/bench/bx_bench_game [--benchmark_filter=...]

#include "BareWorld.h"
#include "StressRound.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

std::unique_ptr<bench::StressRound> gRound;
Series gGame;
Series gBare;
Series gDefault;

bench::StressRound& Round() {
    if (!gRound) {
        gRound = std::make_unique<bench::StressRound>(std::filesystem::path(BX_SOURCE_DIR) / "assets");
        gRound->Fill(bench::StressRound::Enemies, WarmupLimit);
        for (int i = 0; i < SettleFrames; ++i)
            gRound->Frame();
    }
    return *gRound;
}

void BM_GameFrame(benchmark::State& state) {
    bench::StressRound& round = Round();
    for (auto _ : state) {
        round.Frame();
        const bench::FrameSplit& s = round.GetSplit();
        gGame.Game.push_back(s.Game);
        gGame.Physics.push_back(s.Physics);
        gGame.Navigation.push_back(s.Navigation);
        gGame.Total.push_back(s.Total);
        gGame.Enemies += round.CountEnemies();
        gGame.Walking += round.CountWalking();
        gGame.Balls += round.CountBalls();
        gGame.Samples += round.GetAvoidanceSamples();
        gGame.Hits += round.GetHits();
        gGame.Arrivals += round.GetArrivals();
        state.SetIterationTime(s.Total * 1e-6);
    }
    if (!round.IsPlaying()) state.SkipWithError("the stress round ended during the measured frames");
}

void RunBare(benchmark::State& state, bench::BareSettings settings, Series& series) {
    bench::StressRound& round = Round();
    bench::BareWorld bare(round.GetEngine(), round.GetBareRound(), settings);
    for (auto _ : state) {
        double nav = 0.0, physics = 0.0;
        bare.Frame(nav, physics);
        series.Navigation.push_back(nav);
        series.Physics.push_back(physics);
        series.Total.push_back(nav + physics);
        series.Enemies += bare.GetEnemyCount();
        series.Walking += bare.GetAgentCount();
        series.Balls += bare.GetBallCount();
        series.Samples += bare.GetAvoidanceSamples();
        series.Hits += bare.GetHits();
        series.Arrivals += bare.GetArrivals();
        state.SetIterationTime((nav + physics) * 1e-6);
    }
}

// The libraries with the game's own settings: the same work, nothing of the game around it.
void BM_BareFrame(benchmark::State& state) {
    RunBare(state, bench::BareSettings::Game, gBare);
}

// The libraries out of the box, for the same round: what the game's chosen settings are set against.
void BM_BareDefaultFrame(benchmark::State& state) {
    RunBare(state, bench::BareSettings::LibraryDefaults, gDefault);
}

BENCHMARK(BM_GameFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDefaultFrame)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRow(const char* name, const std::vector<double>& v) {
    std::printf("  %-12s p50 %8.1f   p95 %8.1f\n", name, Percentile(v, 0.5), Percentile(v, 0.95));
}

void PrintWork(const Series& s) {
    const double frames = static_cast<double>(s.Total.size());
    std::printf(
        "  work: enemies %.0f (walking %.0f), balls %.0f, avoidance samples/frame %.0f, ball hits/s %.1f, "
        "arrivals/s %.2f\n",
        s.Enemies / frames, s.Walking / frames, s.Balls / frames, s.Samples / frames,
        s.Hits / (frames * FrameSeconds), s.Arrivals / (frames * FrameSeconds));
}

void PrintSplit(const char* title, const Series& s, bool withGame) {
    std::printf("%s, microseconds (%zu frames)\n", title, s.Total.size());
    if (withGame) PrintRow("game", s.Game);
    PrintRow("physics", s.Physics);
    PrintRow("navigation", s.Navigation);
    PrintRow("whole frame", s.Total);
    PrintWork(s);
}

void Report() {
    if (gGame.Total.empty()) return;
    std::printf("\n");
    PrintSplit("game frame after the field filled", gGame, true);
    if (!gBare.Total.empty()) PrintSplit("bare Bullet + DetourCrowd, the game's settings", gBare, false);
    if (!gDefault.Total.empty()) {
        PrintSplit("bare Bullet + DetourCrowd, the libraries' defaults", gDefault, false);
        std::printf("game over bare defaults %.3f\n",
                    Percentile(gGame.Total, 0.5) / Percentile(gDefault.Total, 0.5));
    }
    if (!gBare.Total.empty())
        std::printf("ratio R %.3f\n", Percentile(gGame.Total, 0.5) / Percentile(gBare.Total, 0.5));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report();
    gRound.reset();
    return 0;
}

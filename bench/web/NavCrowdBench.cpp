// The navigation back end's cost per frame at N enemies, the same program for both back ends: the
// native one (the library linked in) and the browser one (the library in its own module, reached
// through the JavaScript bridge). The scene is bx_bench_physnav's field without the physics: a
// walled 12 × 40 field with four obstacles, N agents walking from the far end to the launcher end,
// respawned on arrival. A frame is what the game's navigation does: Crowd::Update, then every
// agent's position read to move its object. Prints median and p95 microseconds per frame over
// 600 frames after 240 warm-up frames; the browser build adds the bridge's own share (the time
// inside the bridge's update call but outside the library's step).
//
// Run: tests/web/nav/run bench [N]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/nav/Crowd.h"
#include "platform/nav/NavSurface.h"

#ifdef __EMSCRIPTEN__
#include "platform/nav/web/NavBridge.h"
#endif

namespace nav = platform::nav;

namespace {

constexpr float FrameDt = 1.0f / 60.0f;
constexpr float FieldWidth = 12.0f;
constexpr float FieldLength = 40.0f;
constexpr float AgentRadius = 0.4f;
constexpr float AgentHeight = 1.8f;
constexpr float ArrivalZ = 3.0f;
constexpr int WarmupFrames = 240;
constexpr int MeasuredFrames = 600;

nav::NavBuildInput SurfaceInput() {
    nav::NavBuildInput input;
    input.AddWalkableBox({{0.0f, -0.25f, FieldLength / 2}, {FieldWidth, 0.5f, FieldLength}});
    const float h = 2.0f;
    const nav::NavBox boxes[] = {
        {{-FieldWidth / 2 - 0.25f, h / 2, FieldLength / 2}, {0.5f, h, FieldLength + 1.0f}},
        {{FieldWidth / 2 + 0.25f, h / 2, FieldLength / 2}, {0.5f, h, FieldLength + 1.0f}},
        {{0.0f, h / 2, -0.25f}, {FieldWidth, h, 0.5f}},
        {{0.0f, h / 2, FieldLength + 0.25f}, {FieldWidth, h, 0.5f}},
        {{-3.0f, 1.0f, 12.0f}, {2.0f, 2.0f, 2.0f}},
        {{3.0f, 1.0f, 19.0f}, {2.0f, 2.0f, 2.0f}},
        {{0.0f, 1.0f, 26.0f}, {3.0f, 2.0f, 1.0f}},
        {{-2.5f, 1.0f, 32.0f}, {1.5f, 2.0f, 1.5f}},
    };
    for (const nav::NavBox& box : boxes)
        input.Obstacles.push_back(box);
    return input;
}

// The engine's output is fixed by the standard, unlike the distributions' (the two builds use
// different C++ libraries), so both back ends walk the same agents.
struct Spawner {
    std::mt19937 Random{1234};
    float Uniform(float a, float b) { return a + (b - a) * static_cast<float>(Random() / 4294967296.0); }
    glm::vec3 FarEnd() { return {Uniform(-5.0f, 5.0f), 0.0f, Uniform(37.0f, 39.0f)}; }
    glm::vec3 Anywhere() { return {Uniform(-5.0f, 5.0f), 0.0f, Uniform(ArrivalZ + 1.0f, 39.0f)}; }
    glm::vec3 Target() { return {Uniform(-2.0f, 2.0f), 0.0f, 1.0f}; }
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int agents = argc > 1 ? std::atoi(argv[1]) : 500;
    nav::NavSurfaceSettings surfaceSettings;
    surfaceSettings.AgentRadius = AgentRadius;
    surfaceSettings.AgentHeight = AgentHeight;
    surfaceSettings.CellSize = 0.2f;
    surfaceSettings.CellHeight = 0.1f;
    nav::NavSurface surface(surfaceSettings);
    surface.Build(SurfaceInput());
    nav::CrowdSettings crowdSettings;
    crowdSettings.MaxAgents = agents;
    crowdSettings.MaxAgentRadius = AgentRadius;
    nav::Crowd crowd(surface, crowdSettings);
    nav::AgentSettings agentSettings;
    agentSettings.Radius = AgentRadius;
    agentSettings.Height = AgentHeight;

    Spawner spawner;
    std::vector<nav::AgentHandle> handles;
    std::vector<glm::vec3> positions(static_cast<std::size_t>(agents));
    for (int i = 0; i < agents; ++i) {
        handles.push_back(crowd.AddAgent(spawner.Anywhere(), agentSettings));
        crowd.SetDestination(handles.back(), spawner.Target());
        positions[static_cast<std::size_t>(i)] = crowd.GetPosition(handles.back());
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    double bridgeBefore[2] = {0.0, 0.0};
    long respawns = 0;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (positions[i].z >= ArrivalZ) continue;
            crowd.Warp(handles[i], spawner.FarEnd());
            crowd.SetDestination(handles[i], spawner.Target());
            positions[i] = crowd.GetPosition(handles[i]);
            ++respawns;
        }
#ifdef __EMSCRIPTEN__
        if (frame == WarmupFrames) bx_nav_update_times(bridgeBefore);
#endif
        const auto start = Clock::now();
        crowd.Update(FrameDt);
        for (std::size_t i = 0; i < handles.size(); ++i)
            positions[i] = crowd.GetPosition(handles[i]);
        const auto end = Clock::now();
        if (frame >= WarmupFrames)
            frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::printf("%d agents, %d frames: navigation per frame median %.0f us, p95 %.0f us (%ld respawns)\n",
                agents, MeasuredFrames, Percentile(frames, 0.5), Percentile(frames, 0.95), respawns);
#ifdef __EMSCRIPTEN__
    double bridgeAfter[2];
    bx_nav_update_times(bridgeAfter);
    const double total = (bridgeAfter[0] - bridgeBefore[0]) * 1000.0 / MeasuredFrames;
    const double step = (bridgeAfter[1] - bridgeBefore[1]) * 1000.0 / MeasuredFrames;
    std::printf("bridge update call per frame: %.0f us, of which the library's step %.0f us and the "
                "bridge's read-back %.0f us\n",
                total, step, total - step);
#else
    (void)bridgeBefore;
#endif
    return 0;
}

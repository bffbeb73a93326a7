// The navigation back end end to end, without the engine: surfaces built from boxes, agents walked
// across them. Built for the browser back end and run under node by tests/web/nav/run, which also
// builds it over the native back end and compares the "walk" lines (where each agent ended): the
// same settings over the same library must walk the same. Prints one line per failed check and
// exits non-zero then.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nav/Crowd.h"
#include "platform/nav/NavSurface.h"

using namespace platform::nav;

namespace {

int gFailures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++gFailures;
    std::printf("FAILED: %s\n", what.c_str());
}

std::string Text(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A 12 × 40 field, its top at y = 0, with a wall across the middle that leaves a gap at each side.
NavBuildInput Field() {
    NavBuildInput input;
    input.AddWalkableBox({{0.0f, -0.5f, 0.0f}, {12.0f, 1.0f, 40.0f}});
    input.Obstacles.push_back({{0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}});
    return input;
}

bool InsideWall(glm::vec3 p) {
    return std::abs(p.x) < 2.0f && std::abs(p.z) < 0.5f;
}

float Across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

template <typename E>
bool Throws(const std::function<void()>& f, const std::string& containing) {
    try {
        f();
    } catch (const E& e) {
        return std::string(e.what()).find(containing) != std::string::npos;
    } catch (...) {
    }
    return false;
}

void SurfaceQueries() {
    NavSurface surface;
    Check(!surface.IsBuilt() && !surface.FindNearestPoint({0, 0, 0}, 1.0f), "no mesh before the first build");
    NavBuildInput input = Field();
    // A raised platform of area 2 near the field's end: reachable by query only with its bit.
    input.AddWalkableBox({{0.0f, -0.45f, 15.0f}, {8.0f, 1.0f, 8.0f}, {1, 0, 0, 0}, 2});
    surface.Build(input);
    Check(surface.IsBuilt() && surface.GetRevision() == 1 && surface.GetPolygonCount() > 0,
          "the field builds");

    struct Case {
        const char* name;
        glm::vec3 from;
        AreaMask mask;
        bool found;
        int area;
    };
    const Case cases[] = {
        {"open floor", {3.0f, 0.3f, -10.0f}, AllAreas, true, WalkableArea},
        {"inside the wall's footprint", {0.0f, 0.3f, 0.0f}, AllAreas, false, 0},
        {"on the area-2 platform", {0.0f, 0.3f, 15.0f}, AllAreas, true, 2},
        {"area-2 platform masked out", {0.0f, 0.3f, 15.0f}, WalkableMask, false, 0},
        {"far above the field", {0.0f, 30.0f, -10.0f}, AllAreas, false, 0},
    };
    for (const Case& c : cases) {
        const auto hit = surface.FindNearestPoint(c.from, 0.6f, c.mask);
        Check(hit.has_value() == c.found, std::string(c.name) + ": found");
        if (hit && c.found) {
            Check(hit->Area == c.area, std::string(c.name) + ": area " + std::to_string(hit->Area));
            Check(std::abs(hit->Position.x - c.from.x) < 0.01f &&
                      std::abs(hit->Position.z - c.from.z) < 0.01f && hit->Position.y < c.from.y &&
                      hit->Distance <= 0.6f,
                  std::string(c.name) + ": point " + Text(hit->Position));
        }
    }
    // Agents query through their own area mask.
    Crowd crowd(surface);
    AgentSettings walkOnly;
    walkOnly.Areas = WalkableMask;
    const AgentHandle anywhere = crowd.AddAgent({3.0f, 0.0f, -10.0f});
    const AgentHandle floorOnly = crowd.AddAgent({-3.0f, 0.0f, -10.0f}, walkOnly);
    Check(crowd.SetDestination(anywhere, {0.0f, 0.05f, 15.0f}),
          "an agent of all areas may head for the platform");
    Check(!crowd.SetDestination(floorOnly, {0.0f, 0.05f, 15.0f}), "an agent of the walkable area may not");

    // The wall keeps the agent radius clear around it: the nearest point to its middle is beside it.
    const auto beside = surface.FindNearestPoint({0.0f, 0.0f, 0.0f}, 2.0f);
    Check(beside && std::abs(beside->Position.z) >= 0.5f + 0.4f, "the wall is carved with the agent radius");

    // Failures name their cause and keep the previous mesh.
    NavBuildInput broken;
    broken.Walkable.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}});
    Check(Throws<std::invalid_argument>([&] { surface.Build(broken); }, "outside its vertex list"),
          "a dangling index is refused");
    NavBuildInput narrow;
    narrow.AddWalkableBox({{0.0f, -0.5f, 0.0f}, {0.6f, 1.0f, 0.6f}});
    Check(Throws<std::runtime_error>([&] { surface.Build(narrow); }, "no walkable area is left"),
          "a field narrower than the agent is refused");
    Check(surface.GetRevision() == 1 && surface.FindNearestPoint({3.0f, 0.3f, -10.0f}, 0.6f).has_value(),
          "a failed build keeps the previous mesh");
}

struct Walker {
    AgentHandle Handle;
    glm::vec3 Target;
};

// Two files of agents walk through the gaps at the wall, head on, each to its own spot at the far
// end. Returns the closest two agents came to each other.
float WalkThrough(Crowd& crowd, NavSurface& surface, std::vector<Walker>& walkers, int frames,
                  bool rebuildHalfway) {
    float closest = 1e9f;
    for (int frame = 0; frame < frames; ++frame) {
        if (rebuildHalfway && frame == frames / 4) surface.Build(Field());
        crowd.Update(1.0f / 60.0f);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const glm::vec3 p = crowd.GetPosition(walkers[i].Handle);
            Check(!InsideWall(p), "agent " + std::to_string(i) + " stays out of the wall: " + Text(p));
            for (std::size_t j = i + 1; j < walkers.size(); ++j)
                closest = std::min(closest, glm::length(p - crowd.GetPosition(walkers[j].Handle)));
        }
        if (gFailures > 20) break;
    }
    return closest;
}

void AgentsWalkAndAvoid(bool rebuildHalfway) {
    const std::string label = rebuildHalfway ? "rebuilt on the way: " : "walking: ";
    NavSurface surface;
    surface.Build(Field());
    Crowd crowd(surface);
    std::vector<Walker> walkers;
    for (int i = 0; i < 8; ++i) {
        const float x = -4.5f + static_cast<float>(i) * (9.0f / 7.0f);
        for (float end : {-1.0f, 1.0f}) {
            Walker w;
            w.Handle = crowd.AddAgent({x, 0.0f, 15.0f * end});
            w.Target = {-x, 0.0f, -15.0f * end};
            Check(crowd.SetDestination(w.Handle, w.Target), label + "destination on the mesh");
            walkers.push_back(w);
        }
    }
    Check(crowd.GetAgentCount() == 16 && crowd.IsOnMesh(walkers[0].Handle),
          label + "agents placed on the mesh");
    const float closest = WalkThrough(crowd, surface, walkers, 60 * 40, rebuildHalfway);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        const glm::vec3 p = crowd.GetPosition(walkers[i].Handle);
        std::printf("walk %s%zu %.4f %.4f %.4f\n", label.c_str(), i, p.x, p.y, p.z);
        Check(Across(p, walkers[i].Target) < 0.75f, label + "agent " + std::to_string(i) + " arrives at " +
                                                        Text(walkers[i].Target) + ", is at " + Text(p));
        Check(glm::length(crowd.GetVelocity(walkers[i].Handle)) < 0.5f,
              label + "agent " + std::to_string(i) + " halts");
    }
    Check(closest > 0.7f, label + "agents keep apart, closest " + std::to_string(closest));
}

void StopSpeedAndWarp() {
    NavSurface surface;
    surface.Build(Field());
    Crowd crowd(surface);
    const AgentHandle agent = crowd.AddAgent({-3.0f, 0.0f, -15.0f});
    Check(!crowd.SetDestination(agent, {0.0f, 0.0f, 60.0f}), "a destination off the mesh is refused");
    Check(!crowd.HasDestination(agent), "a refused destination leaves none");
    Check(crowd.SetDestination(agent, {-3.0f, 0.0f, -5.0f}), "a destination on the mesh is taken");
    crowd.SetStopped(agent, true);
    for (int i = 0; i < 60; ++i)
        crowd.Update(1.0f / 60.0f);
    Check(Across(crowd.GetPosition(agent), {-3.0f, 0.0f, -15.0f}) < 0.01f, "a stopped agent stands");
    crowd.SetStopped(agent, false);
    crowd.SetSpeed(agent, 2.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        crowd.Update(1.0f / 60.0f);
        fastest = std::max(fastest, glm::length(crowd.GetVelocity(agent)));
    }
    Check(fastest > 1.8f && fastest < 2.01f,
          "a released agent walks at its new speed, " + std::to_string(fastest));
    crowd.Warp(agent, {4.0f, 0.5f, 10.0f});
    const glm::vec3 warped = crowd.GetPosition(agent);
    Check(std::abs(warped.x - 4.0f) < 0.01f && std::abs(warped.y) < 0.1f &&
              std::abs(warped.z - 10.0f) < 0.01f,
          "a warped agent stands on the mesh there, " + Text(warped));
    for (int i = 0; i < 60 * 15; ++i)
        crowd.Update(1.0f / 60.0f);
    Check(Across(crowd.GetPosition(agent), {-3.0f, 0.0f, -5.0f}) < 0.5f,
          "a warped agent keeps its destination");
    crowd.RemoveAgent(agent);
    Check(!crowd.IsValid(agent) && crowd.GetAgentCount() == 0, "a removed agent's handle goes stale");
}

} // namespace

int main() {
    SurfaceQueries();
    AgentsWalkAndAvoid(false);
    AgentsWalkAndAvoid(true);
    StopSpeedAndWarp();
    std::printf("%s: %d failed checks\n", gFailures == 0 ? "PASSED" : "FAILED", gFailures);
    return gFailures == 0 ? 0 : 1;
}

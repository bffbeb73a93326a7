/*
 * Steps the crowd once a frame and keeps scene objects and crowd agents in line with each other.
 * Agents are listed through Add, and LateFrame works in an order that matters: take over script
 * placements, update the crowd, then write the results back to the objects.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/trace/Trace.h"

namespace platform::nav {

NavigationSystem::NavigationSystem(const CrowdSettings& settings) : _crowd(_surface, settings) {
    _agents.reserve(static_cast<std::size_t>(settings.MaxAgents));
}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : _agents) {
        // Add ignores an agent whose slot is set, so without this reset a later system could not
        // list it.
        agent->_slot = SIZE_MAX;
        agent->_handle = {};
        agent->_system = nullptr;
    }
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (agent._slot != SIZE_MAX) return;
    agent._slot = _agents.size();
    _agents.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    if (agent._slot == SIZE_MAX) return;
    NavMeshAgent* last = _agents.back();
    // The last agent fills the gap, which avoids a search but changes the order. If the leaving
    // agent is itself the last, its slot still ends as SIZE_MAX because that is written
    // afterwards.
    _agents[agent._slot] = last;
    last->_slot = agent._slot;
    _agents.pop_back();
    agent._slot = SIZE_MAX;
}

void NavigationSystem::LateFrame(float deltaTime) {
    for (NavMeshAgent* agent : _agents)
        agent->FollowScript();
    _crowd.Update(deltaTime);
    for (NavMeshAgent* agent : _agents)
        agent->MoveObject();
    if (++_frames % AgentTraceInterval == 0 && !_agents.empty() && Trace::Get().IsOpen()) TraceAgents();
}

void NavigationSystem::TraceAgents() const {
    // Rounds to two decimals, 1.237 to 1.24, in double because a float widened for JSON would
    // print stray digits.
    const auto centimetres = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    nlohmann::json positions = nlohmann::json::array();
    for (std::size_t i = 0; i < std::min(_agents.size(), AgentTraceCount); ++i) {
        const glm::vec3 p = _agents[i]->GetTransform().GetPosition();
        positions.push_back({centimetres(p.x), centimetres(p.z)});
    }
    Trace::Get().Emit("agents", {{"count", _agents.size()}, {"positions", std::move(positions)}});
}

void RegisterNavTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<NavMeshSurface>("NavMeshSurface");
    registry.RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

} // namespace platform::nav

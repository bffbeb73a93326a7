/*
 * Keeps a dense list of agents, each of which stores its own index in it, and once a frame calls
 * FollowScript on every agent, steps the crowd, then calls MoveObject on every agent. Repeated
 * adds and removes are ignored, and destruction detaches the agents still listed.
 */
#include "platform/nav/components/NavigationSystem.h"

#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::nav {

NavigationSystem::NavigationSystem(const CrowdSettings& settings) : _crowd(_surface, settings) {
    _agents.reserve(static_cast<std::size_t>(settings.MaxAgents));
}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : _agents) {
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
    // The last agent fills the gap, so list order is not kept. When the agent is itself the last,
    // it is written onto itself, which is why its slot is cleared at the end.
    NavMeshAgent* last = _agents.back();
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
}

} // namespace platform::nav

/*
 * Steers agents through a Detour crowd while keeping its own record of each one, so that the crowd
 * can be rebuilt at will. Calls look an agent up by handle, which first brings the crowd in line
 * with the surface's revision, then change the record and pass the change on if the agent has a
 * crowd slot. Place and Unplace move an agent into and out of the crowd, and RequestMove turns its
 * stored destination into a Detour target. Update then advances the crowd, and position and
 * velocity getters read placed agents straight from it.
 */
#include "platform/nav/Crowd.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

namespace platform::nav {

// The record outlives the agent's stay in the crowd. Slot is 0 or more only while the agent is
// alive, enabled and placed in an existing crowd; code must check it before calling getAgent.
struct Crowd::Agent {
    std::uint32_t Generation = 1;
    bool IsAlive = false;
    AgentSettings Settings;
    bool IsEnabled = true;
    bool IsStopped = false;
    bool HasDestination = false;
    glm::vec3 Destination{0.0f};
    glm::vec3 Position{0.0f}; // last known position; kept while the agent is out of the crowd
    glm::vec3 Velocity{0.0f};
    int Slot = -1; // index in the Detour crowd, -1 while out of it
};

void Crowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    // The crowd comes from dtAllocCrowd, so it has to go back through Detour's own free function
    // rather than delete.
    dtFreeCrowd(crowd);
}

Crowd::Crowd(NavSurface& surface, const CrowdSettings& settings) : _surface(surface), _settings(settings) {
    if (settings.MaxAgents <= 0) throw std::invalid_argument("crowd: MaxAgents must be positive");
    if (!(settings.MaxAgentRadius > 0.0f))
        throw std::invalid_argument("crowd: MaxAgentRadius must be positive");
    // Freed entries are reused before the vector grows, so it stays within this reservation and
    // references to agents are not moved by a later AddAgent.
    _agents.reserve(static_cast<std::size_t>(settings.MaxAgents));
    // Must come before SyncSurface, since Rebind configures the crowd's filters from this list.
    _filters.push_back(AllAreas);
    SyncSurface();
}

// Defined here because destroying the agent vector needs the complete Agent type.
Crowd::~Crowd() = default;

dtCrowd* Crowd::GetDetourCrowd() const {
    SyncSurface();
    return _crowd.get();
}

int Crowd::GetDetourSlot(AgentHandle agent) const {
    return IsValid(agent) ? GetSlot(agent).Slot : -1;
}

// Every entry point first checks the surface's revision: a rebuild freed the mesh the crowd pointed
// at, so the crowd is re-created before it is touched again.
void Crowd::SyncSurface() const {
    if (_surface.GetRevision() != _boundRevision) const_cast<Crowd*>(this)->Rebind();
}

// Saves what the old crowd knows, re-initialises it over the new mesh, then puts the enabled
// agents back. The positions must be read before init discards the old agents. If the surface is
// not built, the crowd is dropped and the agents wait with Slot -1 for a later revision.
void Crowd::Rebind() {
    for (Agent& agent : _agents) {
        if (agent.Slot >= 0) {
            const dtCrowdAgent* a = _crowd->getAgent(agent.Slot);
            agent.Position = {a->npos[0], a->npos[1], a->npos[2]};
            agent.Velocity = {a->vel[0], a->vel[1], a->vel[2]};
        }
        agent.Slot = -1;
    }
    _placedCount = 0;
    _boundRevision = _surface.GetRevision();
    if (!_surface.IsBuilt()) {
        _crowd.reset();
        return;
    }
    if (!_crowd) _crowd.reset(dtAllocCrowd());
    if (!_crowd || !_crowd->init(_settings.MaxAgents, _settings.MaxAgentRadius, _surface.GetNavMesh()))
        throw std::runtime_error("crowd: cannot initialise over the navigation mesh");

    // init resets the avoidance parameters, so they are applied again each time. The filters must
    // be set before the agents are placed, because addAgent uses an agent's filter to find its
    // polygon.
    ApplyAvoidance();
    for (std::size_t i = 0; i < _filters.size(); ++i) {
        dtQueryFilter* filter = _crowd->getEditableFilter(static_cast<int>(i));
        filter->setIncludeFlags(static_cast<unsigned short>(_filters[i] & 0xFFFFu));
        filter->setExcludeFlags(0);
    }
    for (Agent& agent : _agents)
        if (agent.IsAlive && agent.IsEnabled) Place(agent);
}

namespace {

// Keeps the values in range before they are narrowed to unsigned char, where -1 would turn into
// 255. For example 40 divisions become 31 and 0 rings become 1.
AvoidanceSettings Clamped(const AvoidanceSettings& a) {
    return {std::clamp(a.Divisions, 1, MaxAvoidanceDivisions), std::clamp(a.Rings, 1, 4),
            std::clamp(a.Depth, 1, 5), std::clamp(a.VelocityBias, 0.0f, 1.0f)};
}

// Parameter set 0 is the crowd's own search, set 1 the eased one.
constexpr unsigned char FullSearch = 0;
constexpr unsigned char EasedSearch = 1;

} // namespace

void Crowd::ApplyAvoidance() {
    if (!_crowd) return;
    const auto apply = [&](int index, const AvoidanceSettings& settings) {
        dtObstacleAvoidanceParams avoidance;
        // Starts from set 0 so that the fields not assigned below, such as the other weights, keep
        // the crowd's values in both sets.
        std::memcpy(&avoidance, _crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
        avoidance.velBias = settings.VelocityBias;
        avoidance.adaptiveDivs = static_cast<unsigned char>(settings.Divisions);
        avoidance.adaptiveRings = static_cast<unsigned char>(settings.Rings);
        avoidance.adaptiveDepth = static_cast<unsigned char>(settings.Depth);
        _crowd->setObstacleAvoidanceParams(index, &avoidance);
    };
    // Clamped here because the constructor stores its settings as given.
    apply(FullSearch, Clamped(GetAvoidance()));
    apply(EasedSearch, _eased.Search);
}

void Crowd::SetEasedAvoidance(const EasedAvoidance& eased) {
    _eased = eased;
    _eased.Search = Clamped(eased.Search);
    _eased.Reach = std::max(0.0f, eased.Reach);
    ApplyAvoidance();
    // With easing off, ChooseAvoidance no longer runs, so agents left on the eased set have to be
    // put back on the full search here.
    if (_eased.Enabled || !_crowd) return;
    for (const Agent& agent : _agents) {
        if (agent.Slot < 0) continue;
        dtCrowdAgentParams params = _crowd->getAgent(agent.Slot)->params;
        if (params.obstacleAvoidanceType == FullSearch) continue;
        params.obstacleAvoidanceType = FullSearch;
        _crowd->updateAgentParameters(agent.Slot, &params);
    }
}

// From the neighbours the crowd found at its last update: an agent with none within reach, or with
// every one ahead of the way it wants to go, searches with the eased set.
void Crowd::ChooseAvoidance() {
    // Squared because Detour stores a neighbour's dist as a squared distance: a reach of 3 is
    // compared as 9.
    const float reach = _eased.Reach * _eased.Reach;
    for (const Agent& agent : _agents) {
        if (agent.Slot < 0) continue;
        const dtCrowdAgent& a = *_crowd->getAgent(agent.Slot);
        bool close = false;
        bool behind = false;
        for (int n = 0; n < a.nneis; ++n) {
            close = close || a.neis[n].dist < reach;
            const float* other = _crowd->getAgent(a.neis[n].idx)->npos;
            // A negative dot product on the ground plane means the neighbour lies behind the
            // desired velocity. With dvel (1, 0, 0) and a neighbour 2 units back along x, it is
            // -2. An agent that wants to stand still gets 0, which does not count as behind.
            behind = behind || (other[0] - a.npos[0]) * a.dvel[0] + (other[2] - a.npos[2]) * a.dvel[2] < 0.0f;
        }
        // The two flags may come from different neighbours: one close ahead and one farther behind
        // still select the full search.
        const unsigned char search = close && behind ? FullSearch : EasedSearch;
        if (a.params.obstacleAvoidanceType == search) continue;
        dtCrowdAgentParams params = a.params;
        params.obstacleAvoidanceType = search;
        _crowd->updateAgentParameters(agent.Slot, &params);
    }
}

AvoidanceSettings Crowd::GetAvoidance() const {
    return {_settings.AvoidanceDivisions, _settings.AvoidanceRings, _settings.AvoidanceDepth,
            _settings.AvoidanceVelocityBias};
}

void Crowd::SetAvoidance(const AvoidanceSettings& avoidance) {
    const AvoidanceSettings clamped = Clamped(avoidance);
    _settings.AvoidanceDivisions = clamped.Divisions;
    _settings.AvoidanceRings = clamped.Rings;
    _settings.AvoidanceDepth = clamped.Depth;
    _settings.AvoidanceVelocityBias = clamped.VelocityBias;
    ApplyAvoidance();
}

// Returns the crowd filter index for a mask, adding the mask if it is new. Entries are not removed
// or reordered, so indices held by placed agents stay valid. Without a crowd the mask is only
// recorded, and Rebind sets up its filter later. Only the low 16 bits reach Detour, whose polygon
// flags are 16 bits wide.
int Crowd::FilterFor(AreaMask mask) {
    const auto found = std::find(_filters.begin(), _filters.end(), mask);
    if (found != _filters.end()) return static_cast<int>(found - _filters.begin());
    if (_filters.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE)
        throw std::length_error("crowd: too many distinct agent area masks");
    _filters.push_back(mask);
    if (_crowd) {
        dtQueryFilter* filter = _crowd->getEditableFilter(static_cast<int>(_filters.size() - 1));
        filter->setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
        filter->setExcludeFlags(0);
    }
    return static_cast<int>(_filters.size() - 1);
}

// Does nothing without a crowd; the agent keeps its position and Rebind places it once the surface
// is built.
void Crowd::Place(Agent& agent) {
    if (!_crowd) return;
    const AgentSettings& s = agent.Settings;
    dtCrowdAgentParams params{};
    params.radius = s.Radius;
    params.height = s.Height;
    params.maxAcceleration = s.Acceleration;
    params.maxSpeed = s.Speed;
    // Both ranges scale with the agent: a radius of 0.5 looks for neighbours within 6 units and
    // optimises its path within 15.
    params.collisionQueryRange = s.Radius * 12.0f;
    params.pathOptimizationRange = s.Radius * 30.0f;
    params.separationWeight = s.SeparationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (s.Avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(FilterFor(s.Areas));
    params.userData = nullptr;
    const float position[3] = {agent.Position.x, agent.Position.y, agent.Position.z};
    agent.Slot = _crowd->addAgent(position, &params);
    if (agent.Slot < 0) throw std::length_error("crowd: no room for another agent");
    ++_placedCount;
    const dtCrowdAgent* placed = _crowd->getAgent(agent.Slot);
    // Takes over the position the crowd settled on, which may differ from the one asked for.
    agent.Position = {placed->npos[0], placed->npos[1], placed->npos[2]};
    // A newly added crowd agent has no target, so a destination kept from before a rebuild, a warp
    // or a disabled spell is requested again.
    RequestMove(agent);
}

void Crowd::Unplace(Agent& agent) {
    if (agent.Slot < 0) return;
    const dtCrowdAgent* a = _crowd->getAgent(agent.Slot);
    // Must be read before removeAgent, as this is the position the agent reports and returns to
    // while it is out of the crowd.
    agent.Position = {a->npos[0], a->npos[1], a->npos[2]};
    agent.Velocity = {0.0f, 0.0f, 0.0f};
    _crowd->removeAgent(agent.Slot);
    agent.Slot = -1;
    --_placedCount;
}

void Crowd::RequestMove(Agent& agent) {
    if (agent.Slot < 0) return;
    if (!agent.HasDestination || agent.IsStopped) {
        // Dropping the target lets the agent brake with its own acceleration.
        _crowd->resetMoveTarget(agent.Slot);
        return;
    }
    // The polygon is looked up anew each time because a reference belongs to one mesh and would
    // not survive a rebuild. If no polygon is near, no new target is requested, but the stored
    // destination remains for the next attempt.
    const float target[3] = {agent.Destination.x, agent.Destination.y, agent.Destination.z};
    const dtQueryFilter* filter = _crowd->getFilter(_crowd->getAgent(agent.Slot)->params.queryFilterType);
    dtPolyRef ref = 0;
    float nearest[3];
    _crowd->getNavMeshQuery()->findNearestPoly(target, _crowd->getQueryHalfExtents(), filter, &ref, nearest);
    if (ref != 0) _crowd->requestMoveTarget(agent.Slot, ref, nearest);
}

Crowd::Agent& Crowd::GetSlot(AgentHandle agent) {
    return const_cast<Agent&>(static_cast<const Crowd&>(*this).GetSlot(agent));
}

// Throws on a null or stale handle, then syncs. The sync can change the agent's Slot and position
// but does not resize the vector, so callers should read Slot only after this call.
const Crowd::Agent& Crowd::GetSlot(AgentHandle agent) const {
    if (!IsValid(agent)) throw std::invalid_argument("stale or null navigation agent handle");
    SyncSurface();
    return _agents[agent.Index];
}

bool Crowd::IsValid(AgentHandle agent) const {
    return agent.Index < _agents.size() && _agents[agent.Index].IsAlive &&
           _agents[agent.Index].Generation == agent.Generation;
}

AgentHandle Crowd::AddAgent(glm::vec3 position, const AgentSettings& settings) {
    SyncSurface();
    // Counts living agents, disabled ones included, so enabling one later still finds room in the
    // crowd.
    if (_agentCount >= _settings.MaxAgents) throw std::length_error("crowd: no room for another agent");
    // Written as a negated comparison so that NaN is rejected too.
    if (!(settings.Radius > 0.0f) || settings.Radius > _settings.MaxAgentRadius)
        throw std::invalid_argument("crowd: agent radius must lie in (0, MaxAgentRadius]");
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_agents.size());
        _agents.emplace_back();
    }
    Agent& agent = _agents[index];
    // A reused entry is reset to defaults except for its generation, which must carry over so that
    // handles to the previous occupant stay stale.
    const std::uint32_t generation = agent.Generation;
    agent = Agent{};
    agent.Generation = generation;
    agent.IsAlive = true;
    agent.Settings = settings;
    agent.Position = position;
    ++_agentCount;
    Place(agent);
    return {index, generation};
}

void Crowd::RemoveAgent(AgentHandle handle) {
    Agent& agent = GetSlot(handle);
    Unplace(agent);
    agent.IsAlive = false;
    // Raising the generation invalidates the handles to this agent. On wrap-around 0 is skipped,
    // because it marks a null handle.
    if (++agent.Generation == 0) agent.Generation = 1;
    _free.push_back(handle.Index);
    --_agentCount;
}

std::uintptr_t Crowd::GetUserData(AgentHandle agent) const {
    return GetSlot(agent).Settings.UserData;
}
bool Crowd::IsEnabled(AgentHandle agent) const {
    return GetSlot(agent).IsEnabled;
}

void Crowd::SetEnabled(AgentHandle handle, bool isEnabled) {
    Agent& agent = GetSlot(handle);
    if (agent.IsEnabled == isEnabled) return;
    agent.IsEnabled = isEnabled;
    if (isEnabled)
        Place(agent);
    else
        Unplace(agent);
}

float Crowd::GetSpeed(AgentHandle agent) const {
    return GetSlot(agent).Settings.Speed;
}

void Crowd::SetSpeed(AgentHandle handle, float speed) {
    Agent& agent = GetSlot(handle);
    agent.Settings.Speed = std::max(0.0f, speed);
    // Out of the crowd the stored speed is enough, as Place reads it. Otherwise the parameters are
    // copied whole, since Detour replaces the full set.
    if (agent.Slot < 0) return;
    dtCrowdAgentParams params = _crowd->getAgent(agent.Slot)->params;
    params.maxSpeed = agent.Settings.Speed;
    _crowd->updateAgentParameters(agent.Slot, &params);
}

bool Crowd::IsStopped(AgentHandle agent) const {
    return GetSlot(agent).IsStopped;
}

void Crowd::SetStopped(AgentHandle handle, bool isStopped) {
    Agent& agent = GetSlot(handle);
    if (agent.IsStopped == isStopped) return;
    agent.IsStopped = isStopped;
    RequestMove(agent);
}

bool Crowd::SetDestination(AgentHandle handle, glm::vec3 target) {
    Agent& agent = GetSlot(handle);
    if (!_crowd) return false;
    const int filterIndex = FilterFor(agent.Settings.Areas);
    const float center[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    _crowd->getNavMeshQuery()->findNearestPoly(center, _crowd->getQueryHalfExtents(),
                                               _crowd->getFilter(filterIndex), &ref, nearest);
    // Nothing has been stored yet, so a failed search leaves the previous destination in force.
    if (ref == 0) return false;
    agent.HasDestination = true;
    agent.Destination = {nearest[0], nearest[1], nearest[2]};
    // Has no effect on a disabled agent; Place issues the request when it is enabled again.
    RequestMove(agent);
    return true;
}

bool Crowd::HasDestination(AgentHandle agent) const {
    return GetSlot(agent).HasDestination;
}
glm::vec3 Crowd::GetDestination(AgentHandle agent) const {
    return GetSlot(agent).Destination;
}

void Crowd::Warp(AgentHandle handle, glm::vec3 position) {
    Agent& agent = GetSlot(handle);
    if (agent.Slot < 0) {
        agent.Position = position;
        return;
    }
    // The crowd has no teleport: re-adding puts the agent on the nearest polygon with a fresh corridor.
    Unplace(agent);
    agent.Position = position;
    Place(agent);
}

glm::vec3 Crowd::GetPosition(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    if (agent.Slot < 0) return agent.Position;
    const float* p = _crowd->getAgent(agent.Slot)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 Crowd::GetVelocity(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    if (agent.Slot < 0) return {0.0f, 0.0f, 0.0f};
    const float* v = _crowd->getAgent(agent.Slot)->vel;
    return {v[0], v[1], v[2]};
}

bool Crowd::IsOnMesh(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    // False for disabled agents, and for those that found no polygon or are crossing an off-mesh
    // connection, as these are in other Detour states.
    return agent.Slot >= 0 && _crowd->getAgent(agent.Slot)->state == DT_CROWDAGENT_STATE_WALKING;
}

void Crowd::Update(float dt) {
    SyncSurface();
    // The negated test skips zero, negative and NaN steps.
    if (!_crowd || _placedCount == 0 || !(dt > 0.0f)) return;
    // Runs before the update, so the choice rests on the neighbours and desired velocities of the
    // previous one.
    if (_eased.Enabled) ChooseAvoidance();
    _crowd->update(dt, nullptr);
}

} // namespace platform::nav

// The browser build's crowd: the same agent records, parameters and avoidance settings as the
// native build, with the library's crowd living in the navigation module. Getters read the state
// that the last update (or the call that placed the agent) copied back, so a frame costs one call.

#include <algorithm>
#include <stdexcept>

#include "platform/nav/Crowd.h"
#include "platform/nav/web/NavBridge.h"

namespace platform::nav {

namespace {

// The library's agent update flags and filter count, which the native build takes from its headers.
constexpr int AnticipateTurns = 1;
constexpr int ObstacleAvoidance = 2;
constexpr int Separation = 4;
constexpr int OptimizeVisibility = 8;
constexpr int OptimizeTopology = 16;
constexpr std::size_t MaxQueryFilters = 16;

} // namespace

// One record per agent, reused after removal. The record outlives the agent's place in the
// module's crowd, so settings, destination and stop state survive disabling, warping and a rebuilt
// mesh.
struct Crowd::Agent {
    std::uint32_t Generation = 1;
    bool IsAlive = false;
    AgentSettings Settings;
    bool IsEnabled = true;
    bool IsStopped = false;
    bool HasDestination = false;
    glm::vec3 Destination{0.0f};
    glm::vec3 Position{0.0f}; // last known position; kept while the agent is out of the crowd
    int Slot = -1;            // index in the module's crowd, -1 while out of it
};

Crowd::Crowd(NavSurface& surface, const CrowdSettings& settings) : _surface(surface), _settings(settings) {
    if (settings.MaxAgents <= 0) throw std::invalid_argument("crowd: MaxAgents must be positive");
    if (!(settings.MaxAgentRadius > 0.0f))
        throw std::invalid_argument("crowd: MaxAgentRadius must be positive");
    _agents.reserve(static_cast<std::size_t>(settings.MaxAgents));
    // One block of SlotFloats values per possible slot: with 7 floats per slot, slot 2 starts at
    // index 14 and its Walking value is at 20. The size stays fixed, so the module can write any
    // slot it hands out.
    _frame.assign(static_cast<std::size_t>(settings.MaxAgents) * web::SlotFloats, 0.0f);
    // Filter 0 accepts all areas. An agent's filter number is its mask's index in this list, so
    // entries are only ever appended.
    _filters.push_back(AllAreas);
    SyncSurface();
}

Crowd::~Crowd() {
    if (_crowdId != 0) bx_nav_crowd_free(_crowdId);
}

int Crowd::GetDetourSlot(AgentHandle agent) const {
    // The validity test comes first because GetSlot throws on a stale handle, while this method
    // answers -1 for one. GetSlot also rebinds if needed, so the slot belongs to the current
    // crowd.
    return IsValid(agent) ? GetSlot(agent).Slot : -1;
}

// Every entry point first checks the surface's revision: a rebuild freed the mesh the crowd pointed
// at, so the crowd is re-created before it is touched again.
void Crowd::SyncSurface() const {
    if (_surface.GetRevision() != _boundRevision) const_cast<Crowd*>(this)->Rebind();
}

// Moves the whole crowd onto the surface's present mesh. Positions are saved from the frame first,
// then the slots and the frame are cleared, the module's crowd is bound again, its avoidance sets
// and filters are sent, and the enabled agents are placed last because placing them uses those
// filters.
void Crowd::Rebind() {
    for (Agent& agent : _agents) {
        if (agent.Slot >= 0) {
            const float* state = &_frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats];
            agent.Position = {state[web::PositionX], state[web::PositionY], state[web::PositionZ]};
        }
        agent.Slot = -1;
    }
    std::fill(_frame.begin(), _frame.end(), 0.0f);
    _placedCount = 0;
    _slotEnd = 0;
    // Recorded even when no mesh exists, so an unbuilt surface does not cause a rebind on every
    // call. Agents then keep their positions with slot -1 until a build raises the revision.
    _boundRevision = _surface.GetRevision();
    if (!_surface.IsBuilt()) {
        if (_crowdId != 0) bx_nav_crowd_free(_crowdId);
        _crowdId = 0;
        return;
    }
    const int crowd =
        bx_nav_crowd_bind(_crowdId, _surface.GetModuleId(), _settings.MaxAgents, _settings.MaxAgentRadius);
    if (crowd == 0) throw std::runtime_error("crowd: cannot initialise over the navigation mesh");
    _crowdId = crowd;

    ApplyAvoidance();
    // A fresh crowd knows none of the filters. Sending them in list order gives each mask the same
    // index as before.
    for (std::size_t i = 0; i < _filters.size(); ++i)
        bx_nav_crowd_filter(_crowdId, static_cast<int>(i), static_cast<int>(_filters[i] & 0xFFFFu));
    for (Agent& agent : _agents)
        if (agent.IsAlive && agent.IsEnabled) Place(agent);
}

void Crowd::ApplyAvoidance() {
    // Without a crowd the values just stay stored; Rebind calls this again once there is one.
    if (_crowdId == 0) return;
    // Values given to the constructor have not passed through SetAvoidance, so they are clamped
    // here as well. The eased set is clamped when it is set.
    bx_nav_crowd_avoidance(_crowdId, 0, std::clamp(_settings.AvoidanceVelocityBias, 0.0f, 1.0f),
                           std::clamp(_settings.AvoidanceDivisions, 1, MaxAvoidanceDivisions),
                           std::clamp(_settings.AvoidanceRings, 1, 4),
                           std::clamp(_settings.AvoidanceDepth, 1, 5));
    const AvoidanceSettings& eased = _eased.Search;
    bx_nav_crowd_avoidance(_crowdId, 1, eased.VelocityBias, eased.Divisions, eased.Rings, eased.Depth);
}

// The eased set is kept and handed to the module, but every agent here searches with the full set:
// choosing per agent needs each agent's neighbours, which the bridge does not copy back per frame.
void Crowd::SetEasedAvoidance(const EasedAvoidance& eased) {
    _eased = eased;
    _eased.Search = {std::clamp(eased.Search.Divisions, 1, MaxAvoidanceDivisions),
                     std::clamp(eased.Search.Rings, 1, 4), std::clamp(eased.Search.Depth, 1, 5),
                     std::clamp(eased.Search.VelocityBias, 0.0f, 1.0f)};
    _eased.Reach = std::max(0.0f, eased.Reach);
    ApplyAvoidance();
}

AvoidanceSettings Crowd::GetAvoidance() const {
    return {_settings.AvoidanceDivisions, _settings.AvoidanceRings, _settings.AvoidanceDepth,
            _settings.AvoidanceVelocityBias};
}

void Crowd::SetAvoidance(const AvoidanceSettings& avoidance) {
    _settings.AvoidanceDivisions = std::clamp(avoidance.Divisions, 1, MaxAvoidanceDivisions);
    _settings.AvoidanceRings = std::clamp(avoidance.Rings, 1, 4);
    _settings.AvoidanceDepth = std::clamp(avoidance.Depth, 1, 5);
    _settings.AvoidanceVelocityBias = std::clamp(avoidance.VelocityBias, 0.0f, 1.0f);
    ApplyAvoidance();
}

// Returns the index of the filter for a mask, adding one on first use. Agents with equal masks
// share a filter, so the limit of 16 counts distinct masks, not agents, and a seventeenth mask
// throws. Without a crowd the mask is only listed, and Rebind sends it later.
int Crowd::FilterFor(AreaMask mask) {
    const auto found = std::find(_filters.begin(), _filters.end(), mask);
    if (found != _filters.end()) return static_cast<int>(found - _filters.begin());
    if (_filters.size() >= MaxQueryFilters)
        throw std::length_error("crowd: too many distinct agent area masks");
    _filters.push_back(mask);
    if (_crowdId != 0)
        bx_nav_crowd_filter(_crowdId, static_cast<int>(_filters.size() - 1),
                            static_cast<int>(mask & 0xFFFFu));
    return static_cast<int>(_filters.size() - 1);
}

// Puts the agent into the module's crowd at its stored position, then reads back where the module
// really put it. Without a crowd it does nothing, and Rebind places the agent later. It expects an
// agent that holds no slot; callers that move a placed agent must call Unplace first.
void Crowd::Place(Agent& agent) {
    if (_crowdId == 0) return;
    const AgentSettings& s = agent.Settings;
    float params[web::AgentParamSize];
    params[web::Radius] = s.Radius;
    params[web::Height] = s.Height;
    params[web::MaxAcceleration] = s.Acceleration;
    params[web::MaxSpeed] = s.Speed;
    // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 and optimises
    // its path within 15.
    params[web::CollisionQueryRange] = s.Radius * 12.0f;
    params[web::PathOptimizationRange] = s.Radius * 30.0f;
    params[web::SeparationWeight] = s.SeparationWeight;
    // The flags are bits that add up: 1 + 8 + 16 = 25 without avoidance, and 2 + 4 more, 31, with
    // it. Avoidance and separation are switched together.
    int flags = AnticipateTurns | OptimizeVisibility | OptimizeTopology;
    if (s.Avoidance) flags |= ObstacleAvoidance | Separation;
    params[web::UpdateFlags] = static_cast<float>(flags);
    params[web::AvoidanceType] = 0.0f;
    params[web::FilterType] = static_cast<float>(FilterFor(s.Areas));
    agent.Slot = bx_nav_agent_add(_crowdId, params, agent.Position.x, agent.Position.y, agent.Position.z,
                                  _frame.data());
    if (agent.Slot < 0) throw std::length_error("crowd: no room for another agent");
    ++_placedCount;
    // One past the highest slot used since the last rebind. It does not shrink when agents leave,
    // so an update may also copy back some empty slots.
    _slotEnd = std::max(_slotEnd, agent.Slot + 1);
    const float* state = &_frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats];
    agent.Position = {state[web::PositionX], state[web::PositionY], state[web::PositionZ]};
    // A new slot has no target, so the stored destination is requested again. This lets an agent
    // resume its walk after being enabled, warped or carried to a new mesh.
    RequestMove(agent);
}

// Takes the agent out of the module's crowd and keeps its last position in the record. The
// position must be read before the frame block is zeroed. An agent without a slot is left as it
// is, so a second call does no harm.
void Crowd::Unplace(Agent& agent) {
    if (agent.Slot < 0) return;
    float* state = &_frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats];
    agent.Position = {state[web::PositionX], state[web::PositionY], state[web::PositionZ]};
    std::fill(state, state + web::SlotFloats, 0.0f);
    bx_nav_agent_remove(_crowdId, agent.Slot);
    agent.Slot = -1;
    --_placedCount;
}

// Brings the module's target in line with the record: a stopped agent, or one with no destination,
// loses its target, and any other is sent to its destination. Agents outside the crowd are
// skipped, since Place calls this when they enter.
void Crowd::RequestMove(Agent& agent) {
    if (agent.Slot < 0) return;
    if (!agent.HasDestination || agent.IsStopped) {
        // Dropping the target lets the agent brake with its own acceleration.
        bx_nav_agent_reset_move(_crowdId, agent.Slot);
        return;
    }
    bx_nav_agent_move(_crowdId, agent.Slot, agent.Destination.x, agent.Destination.y, agent.Destination.z);
}

Crowd::Agent& Crowd::GetSlot(AgentHandle agent) {
    return const_cast<Agent&>(static_cast<const Crowd&>(*this).GetSlot(agent));
}

// The common gate for calls that take a handle: it throws on a stale handle and rebinds the crowd
// if the mesh changed, so the slot read afterwards is current. Rebinding does not resize the agent
// list, so the returned reference stays good.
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
    // Disabled agents count too, so one can be enabled again without finding its place taken.
    if (_agentCount >= _settings.MaxAgents) throw std::length_error("crowd: no room for another agent");
    if (!(settings.Radius > 0.0f) || settings.Radius > _settings.MaxAgentRadius)
        throw std::invalid_argument("crowd: agent radius must lie in (0, MaxAgentRadius]");
    std::uint32_t index;
    // Freed records are reused before the list grows. The list therefore never outgrows the
    // capacity reserved in the constructor, and references to agents are not moved.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_agents.size());
        _agents.emplace_back();
    }
    Agent& agent = _agents[index];
    // The generation must survive the reset of the record, or a handle to the former occupant
    // could match the new one.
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
    // Raising the generation makes every handle to the removed agent stale. On wrap-around 0 is
    // skipped, so no live agent ever has generation 0.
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
    // A negative speed becomes 0. For an agent outside the crowd the value is only stored, and
    // Place passes it on later.
    agent.Settings.Speed = std::max(0.0f, speed);
    if (agent.Slot >= 0) bx_nav_agent_speed(_crowdId, agent.Slot, agent.Settings.Speed);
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

// Moves the target to the nearest mesh point that the agent's areas allow and stores that point,
// not the one asked for. If there is no crowd or no such point, it returns false and the former
// destination stays in force.
bool Crowd::SetDestination(AgentHandle handle, glm::vec3 target) {
    Agent& agent = GetSlot(handle);
    if (_crowdId == 0) return false;
    float nearest[3];
    if (!bx_nav_crowd_nearest(_crowdId, FilterFor(agent.Settings.Areas), target.x, target.y, target.z,
                              nearest))
        return false;
    agent.HasDestination = true;
    agent.Destination = {nearest[0], nearest[1], nearest[2]};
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
    // Set only after Unplace, which overwrites the position with the one from the frame.
    agent.Position = position;
    Place(agent);
}

glm::vec3 Crowd::GetPosition(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    if (agent.Slot < 0) return agent.Position;
    const float* state = &_frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats];
    return {state[web::PositionX], state[web::PositionY], state[web::PositionZ]};
}

glm::vec3 Crowd::GetVelocity(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    if (agent.Slot < 0) return {0.0f, 0.0f, 0.0f};
    const float* state = &_frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats];
    return {state[web::VelocityX], state[web::VelocityY], state[web::VelocityZ]};
}

bool Crowd::IsOnMesh(AgentHandle handle) const {
    const Agent& agent = GetSlot(handle);
    return agent.Slot >= 0 &&
           _frame[static_cast<std::size_t>(agent.Slot) * web::SlotFloats + web::Walking] != 0.0f;
}

void Crowd::Update(float dt) {
    SyncSurface();
    // With nobody placed, or no time passed, the call into the module is saved and the frame keeps
    // its last state.
    if (_crowdId != 0 && _placedCount > 0 && dt > 0.0f)
        bx_nav_crowd_update(_crowdId, dt, _frame.data(), _slotEnd);
}

} // namespace platform::nav

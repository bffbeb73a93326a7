/*
 * Runs a headless round of the game on the stress level, times it and records it frame by frame.
 * The constructor builds the engine, places timing probes among its subsystems, loads the two
 * scenes, spawns the level's elements and binds the filters the other methods read. Each Frame()
 * steps the engine, throws replacement balls once Fill() has switched shooting on, counts hits and
 * arrivals and, after StartRecording(), appends to the recording. The probes add into the same
 * split that Frame() clears, and recorded indexes are positions in the lists GetBareRound()
 * returned when recording started.
 */
#include "scenarios/StressRound.h"

#include "core/EcsStartup.h"
#include "frame/GameFrame.h"
#include "frame/RegisterAllTypes.h"
#include "game/components/GameComponents.h"
#include "game/config/ConfigBullet.h"
#include "game/config/EnemyPrefabConfig.h"
#include "game/pools/BulletPool.h"
#include "platform/app/ISubsystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsField.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "scenarios/GameScene.h"
#include "states/StateComponents.h"
#include "states/StateFactory.h"
#include "support/TestFrame.h"
#include "views/EntityRef.h"
#include "views/ViewElement.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

} // namespace

/// Marks the time where it stands in the engine's subsystem order.
class StressRound::Probe final : public platform::app::ISubsystem {
public:
    enum class At { Updates, FixedStep, LateFrame };
    // A null `opening` marks a probe that opens a span or times the updates by itself. `total` may
    // be null only for a span's opener, which never adds to it.
    Probe(At at, Probe* opening, double* total) : _at(at), _opening(opening), _total(total) {}
    void DispatchEvents() override {
        if (_at == At::Updates) _start = Clock::now();
    }
    void FixedStep(float) override {
        if (_at == At::FixedStep) Mark();
    }
    void LateFrame(float) override {
        if (_at == At::Updates) *_total += Micros(_start, Clock::now());
        if (_at == At::LateFrame) Mark();
    }

private:
    // An opener stamps the time and a closer adds what has passed since its opener's stamp. Two
    // fixed steps of 300 and 200 microseconds in one frame stamp the opener twice and add 500,
    // which holds only while the opener runs ahead of its closer in each step.
    void Mark() {
        if (!_opening) {
            _start = Clock::now();
            return;
        }
        *_total += Micros(_opening->_start, Clock::now());
    }
    At _at;
    Probe* _opening;
    // Not owned: it points into the round's split, so the round must stay at one address while its
    // engine lives.
    double* _total;
    Clock::time_point _start;
};

namespace {

// Every agent searches with the level's full avoidance settings, none with the eased ones.
void UseOneSearch(platform::app::Engine& engine, platform::scene::Scene& level) {
    std::vector<platform::nav::NavMeshSurface*> surfaces;
    for (platform::scene::GameObject* root : level.GetRootObjects())
        root->GetComponentsInChildren(surfaces);
    for (platform::nav::NavMeshSurface* surface : surfaces)
        surface->SetEasedAvoidance({});
    if (auto* nav = engine.TryGetSubsystem<platform::nav::NavigationSystem>())
        nav->GetCrowd().SetEasedAvoidance({});
}

// Undoes what the level chose for its field: Detour's own avoidance search, the surface's default
// cell size, the tree broadphase.
void UseLibraryDefaults(platform::app::Engine& engine, platform::scene::Scene& level) {
    UseOneSearch(engine, level);
    auto* nav = engine.TryGetSubsystem<platform::nav::NavigationSystem>();
    std::vector<platform::nav::NavMeshSurface*> surfaces;
    std::vector<platform::physics::PhysicsField*> fields;
    for (platform::scene::GameObject* root : level.GetRootObjects()) {
        root->GetComponentsInChildren(surfaces);
        root->GetComponentsInChildren(fields);
    }
    // Done ahead of the early return below, so the broadphase choice is undone even when there is
    // no mesh to work on.
    for (platform::physics::PhysicsField* field : fields)
        field->SetEnabled(false);
    if (!nav || !nav->GetSurface().GetNavMesh()) return;
    // A throwaway crowd is where Detour's defaults are read from: init() fills its avoidance slots
    // with them, so slot 0 of an untouched crowd holds the library's own numbers. It needs the
    // mesh only to initialise, and no agent is added to it.
    dtCrowd* fresh = dtAllocCrowd();
    fresh->init(1, 1.0f, nav->GetSurface().GetNavMesh());
    const dtObstacleAvoidanceParams& detour = *fresh->getObstacleAvoidanceParams(0);
    // Copied while the crowd still lives: `detour` refers to memory inside it, which dtFreeCrowd
    // releases.
    const platform::nav::AvoidanceSettings defaults{detour.adaptiveDivs, detour.adaptiveRings,
                                                    detour.adaptiveDepth, detour.velBias};
    dtFreeCrowd(fresh);
    for (platform::nav::NavMeshSurface* surface : surfaces) {
        surface->SetAvoidance(defaults);
        surface->SetCellSize(0.0f);
        // Last of the three, so that the mesh is made again with the cell size just set.
        surface->BuildNavMesh();
    }
}

} // namespace

// Throws std::runtime_error when the host does not start, the level does not load or the engine
// reports a fatal error, so a constructed round has a world and a level.
StressRound::StressRound(const std::filesystem::path& assets, Settings roundSettings, std::uint32_t seed,
                         std::uint32_t enemies)
    : _random(20261223 + seed) {
    // Preferences live in memory, so a round neither starts from what an earlier run left on disk
    // nor writes there.
    platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    platform::app::EngineSettings settings;
    settings.AssetsRoot = assets;
    settings.Headless = true;
    settings.Seed = seed;
    _engine = std::make_unique<platform::app::Engine>(settings);
    game::RegisterAllTypes(_engine->GetTypes());
    platform::app::Engine& engine = *_engine;
    // The frame the game ships, with probes around the subsystems they time; the first one's
    // LateFrame ends the updates. The services record: a benchmark plays no sound.
    auto add = [&](Probe::At at, Probe* opening, double* total) {
        // The engine takes ownership. The raw pointer lets a closing probe find its opener and
        // must not be used once the engine is gone.
        auto probe = std::make_unique<Probe>(at, opening, total);
        Probe* raw = probe.get();
        engine.AddSubsystem(std::move(probe));
        return raw;
    };
    frame::GameFrameOptions frame;
    frame.BackEnds = support::TestBackEnds();
    // Each closer takes its opener's pointer by value, so the Before point must be reached ahead
    // of its After point. With a null opener the closer would only stamp the time and its share of
    // the split would stay 0.
    frame.AddAt = [&](platform::app::Engine&, frame::FramePoint point) {
        switch (point) {
        case frame::FramePoint::Start:
            _gameProbe = add(Probe::At::Updates, nullptr, &_split.Game);
            break;
        case frame::FramePoint::BeforePhysics:
            _physicsOpen = add(Probe::At::FixedStep, nullptr, nullptr);
            break;
        case frame::FramePoint::AfterPhysics:
            _physicsClose = add(Probe::At::FixedStep, _physicsOpen, &_split.Physics);
            break;
        case frame::FramePoint::BeforeNavigation:
            _navOpen = add(Probe::At::LateFrame, nullptr, nullptr);
            break;
        case frame::FramePoint::AfterNavigation:
            _navClose = add(Probe::At::LateFrame, _navOpen, &_split.Navigation);
            break;
        }
    };
    frame::AddGameSubsystems(engine, std::move(frame));

    // Read by the game's provider when it makes the pools, from this same loaded asset.
    engine.GetAssets().LoadConfig<game::EnemyPrefabConfig>("config/EnemyPrefabConfig.json").PoolCapacity =
        static_cast<int>(enemies);
    platform::scene::SceneManager& scenes = engine.GetScenes();
    // The game scene has no path because it is built below from JSON held in the test code; the
    // stress level is loaded by name through its path.
    scenes.SetBuildList({{"Game", ""}, {"Stress", "levels/Stress.json"}});
    platform::scene::SceneSettings sceneSettings;
    sceneSettings.Name = "Game";
    platform::scene::Scene& gameScene =
        scenes.BuildScene(nlohmann::json::parse(scenarios::GameScene), sceneSettings);
    scenes.SetActiveScene(gameScene);
    // The host's world is looked up only after this first step has given the host a chance to
    // start.
    engine.Step();
    auto* host = gameScene.TryFindRoot("EcsStartup")->TryGetComponent<core::EcsStartup>();
    _world = host ? host->TryGetWorld() : nullptr;
    if (!_world) throw std::runtime_error("the game host did not start");

    scenes.LoadSceneAsync("Stress");
    platform::scene::Scene* level = nullptr;
    // The load is asynchronous and moves on as the engine steps. Ten steps is the most it gets, so
    // a level that never arrives ends in an exception and not in an endless loop.
    for (int i = 0; i < 10 && !level; ++i) {
        engine.Step();
        level = scenes.TryGetSceneByName("Stress");
    }
    if (!level) throw std::runtime_error("the stress level did not load");
    if (const auto& fatal = engine.TryGetFatalError()) throw std::runtime_error(fatal->ToString());
    // Applied before the elements spawn and the play state exists, so the round is played on the
    // chosen settings from its start.
    if (roundSettings == Settings::LibraryDefaults) UseLibraryDefaults(engine, *level);
    if (roundSettings == Settings::SingleAvoidance) UseOneSearch(engine, *level);
    // As the level spawner does: every template of the level becomes an entity.
    std::vector<views::ViewElement*> elements;
    for (platform::scene::GameObject* root : level->GetRootObjects())
        root->GetComponentsInChildren(elements);
    for (views::ViewElement* element : elements)
        element->Spawn(_world->CreateEntity(), *_world);
    states::StateFactory::CreateState<states::GamePlayState>(*_world);
    _enemies.Bind(*_world);
    _balls.Bind(*_world);
    _pools.Bind(*_world);
    _play.Bind(*_world);
    _killed.Bind(*_world);
    _lost.Bind(*_world);
    _pooled.Bind(*_world);
    _allBalls.Bind(*_world);
}

// Members go in reverse order of declaration, so the recording and the bound filters are destroyed
// before the engine.
StressRound::~StressRound() = default;

// Tops the balls in play up to Balls. With 33 counted it throws two; with 35 or more it throws
// none. It gives up quietly when there is no pool yet or the pool has no ball left, and the next
// frame tries again.
void StressRound::KeepBallsFlying() {
    if (_pools.IsEmpty()) return;
    game::BulletPool* pool = _pools.Get<game::PoolBullet>(_pools.GetEntity(0)).BulletPool;
    std::uniform_real_distribution<float> side(-4.0f, 4.0f);
    std::uniform_real_distribution<float> angle(-0.5f, 0.5f);
    // Counted once and then kept by hand, one up for each ball thrown.
    for (std::uint32_t out = CountBalls(); pool && out < Balls; ++out) {
        platform::scene::GameObject* ball = pool->GetBullet();
        if (!ball) return;
        // Random numbers are drawn only after a ball was obtained, place first and angle second.
        // Changing that order changes the throws a seed stands for.
        ball->GetTransform().SetPosition({side(_random), 0.0f, 2.0f});
        ball->SetActive(true);
        const ecs::Entity e = ball->GetComponent<views::EntityRef>().Entity;
        // The ball filter excludes InPool, so without this the thrown ball would not be counted
        // and the next frame would throw another in its place.
        _world->Remove<game::InPool>(e);
        _world->Get<game::BulletAfterForce>(e);
        // The angle is measured from +Z: 0 gives (0, 0, 18), and 0.5 radians gives about (8.6, 0,
        // 15.8). The speed is 18 either way, only the direction varies.
        const float a = angle(_random);
        if (auto* body = _world->Get<game::Bullet>(e).RB.TryGet())
            body->SetVelocity(glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 18.0f);
    }
}

std::uint32_t StressRound::CountEnemies() const {
    return _enemies.Count();
}

// Reads the crowd and not the entities, so it can differ from CountEnemies(), which also includes
// dying enemies. Zero without a navigation subsystem.
std::uint32_t StressRound::CountWalking() const {
    auto* nav = _engine->TryGetSubsystem<platform::nav::NavigationSystem>();
    return nav ? static_cast<std::uint32_t>(nav->GetCrowd().GetAgentCount()) : 0u;
}

std::uint32_t StressRound::CountBalls() const {
    return _balls.Count();
}

bool StressRound::IsPlaying() const {
    return !_play.IsEmpty();
}

int StressRound::GetAvoidanceSamples() const {
    auto* nav = _engine->TryGetSubsystem<platform::nav::NavigationSystem>();
    const dtCrowd* crowd = nav ? nav->GetCrowd().GetDetourCrowd() : nullptr;
    return crowd ? crowd->getVelocitySampleCount() : 0;
}

// An entity whose reference no longer resolves is left out, so an index is a place in the list and
// not in the filter. A replay must use lists with the same order as those StartRecording() took.
BareRound StressRound::GetBareRound() {
    BareRound round;
    for (ecs::Entity e : _pooled)
        if (auto* transform = _pooled.Get<game::Navigation>(e).Transform.TryGet())
            round.Enemies.push_back(&transform->GetGameObject());
    for (ecs::Entity e : _allBalls)
        if (auto* body = _allBalls.Get<game::Bullet>(e).RB.TryGet())
            round.Balls.push_back(&body->GetGameObject());
    return round;
}

// Walking is tested first and needs a live crowd handle, so an enabled agent not yet in the crowd
// does not count. Dying means an active object whose body physics moves, not a kinematic one.
// Whatever is left is waiting. The result Dying therefore guarantees a Rigidbody, which Record()
// relies on.
BareLife StressRound::LifeOf(platform::scene::GameObject& object) const {
    auto* agent = object.TryGetComponent<platform::nav::NavMeshAgent>();
    if (agent && agent->IsActiveAndEnabled() && !agent->GetHandle().IsNull()) return BareLife::Walking;
    auto* body = object.TryGetComponent<platform::physics::Rigidbody>();
    if (object.IsActiveInHierarchy() && body && !body->IsKinematic()) return BareLife::Dying;
    return BareLife::Waiting;
}

// Takes the present state as the baseline, so an enemy already walking or a ball already flying
// gets no starting event; only later changes do. Calling it again drops the old recording and
// counts frames from 0.
void StressRound::StartRecording() {
    _watches.clear();
    for (platform::scene::GameObject* object : GetBareRound().Enemies) {
        Watch& watch = _watches.emplace_back();
        watch.Object = object;
        watch.Life = LifeOf(*object);
        BareEvent now;
        // If the agent cannot be described, the watch keeps its default parameters, and the first
        // frame that can describe it will most likely record a retune.
        if (watch.Life == BareLife::Walking && DescribeWalk(*object, now)) {
            watch.Params = now.Params;
            watch.Target = now.Target;
        }
    }
    _recording.Clear();
    _ballWatches = GetBareRound().Balls;
    _ballInPlay.clear();
    for (platform::scene::GameObject* ball : _ballWatches)
        _ballInPlay.push_back(BallInPlay(*ball));
    _recordedFrames = 0;
    _isRecording = true;
}

bool StressRound::DescribeWalk(platform::scene::GameObject& object, BareEvent& event) const {
    auto* nav = _engine->TryGetSubsystem<platform::nav::NavigationSystem>();
    dtCrowd* crowd = nav ? nav->GetCrowd().GetDetourCrowd() : nullptr;
    auto* agent = object.TryGetComponent<platform::nav::NavMeshAgent>();
    const int slot = crowd && agent ? nav->GetCrowd().GetDetourSlot(agent->GetHandle()) : -1;
    if (slot < 0) return false;
    const dtCrowdAgent* a = crowd->getAgent(slot);
    event.Position = {a->npos[0], a->npos[1], a->npos[2]};
    // A request still waiting for its path counts as a target too. Agents with no target, a failed
    // one or a plain requested velocity do not.
    event.HasTarget = a->targetState == DT_CROWDAGENT_TARGET_VALID ||
                      a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                      a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                      a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    // Copied whatever the target state is, so a reader must check HasTarget before using it.
    event.Target = {a->targetPos[0], a->targetPos[1], a->targetPos[2]};
    event.Params = a->params;
    return true;
}

// Adds nothing when the object has no Bullet body, so a frame may lack a state for a watched body.
void StressRound::RecordBody(platform::scene::GameObject& object, int index, bool isBall) {
    auto* physics = _engine->TryGetSubsystem<platform::physics::PhysicsSystem>();
    auto* body = object.TryGetComponent<platform::physics::Rigidbody>();
    const btRigidBody* rigid =
        physics && body ? physics->GetWorld().TryGetBulletBody(body->GetHandle()) : nullptr;
    if (!rigid) return;
    BareBodyState& state = _recording.Bodies.emplace_back();
    state.Frame = _recordedFrames;
    state.Index = index;
    state.IsBall = isBall;
    const btTransform& pose = rigid->getWorldTransform();
    const btQuaternion rotation = pose.getRotation();
    state.Position = {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()};
    // glm's constructor takes w first, unlike Bullet's own x, y, z, w order.
    state.Rotation = {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
    const btVector3& v = rigid->getLinearVelocity();
    const btVector3& w = rigid->getAngularVelocity();
    state.Velocity = {v.x(), v.y(), v.z()};
    state.AngularVelocity = {w.x(), w.y(), w.z()};
    state.Activation = rigid->getActivationState();
    state.Deactivation = rigid->getDeactivationTime();
}

// Compares each watched object with its last known state. An enemy that starts walking at frame 0,
// changes speed at 3 and is killed at 10 yields a Walking event, a Walking one with Retune set and
// a Dying one; a pose is kept for each walking frame and a body state for each dying one. Changes
// that come and go within one frame leave no event, as only the frame's end is seen.
void StressRound::Record() {
    for (std::size_t i = 0; i < _watches.size(); ++i) {
        Watch& watch = _watches[i];
        const BareLife life = LifeOf(*watch.Object);
        BareEvent event;
        event.Frame = _recordedFrames;
        event.Enemy = static_cast<int>(i);
        event.Life = life;
        if (life == BareLife::Walking) {
            // The watch stays untouched, so a start of walking missed here is still seen as a
            // change next frame.
            if (!DescribeWalk(*watch.Object, event)) continue;
            // The whole block of bytes is compared, so a change in any parameter counts, not just
            // the speed.
            const bool retuned = std::memcmp(&event.Params, &watch.Params, sizeof event.Params) != 0 ||
                                 event.Target != watch.Target;
            const platform::physics::Collider* collider =
                watch.Object->GetComponent<platform::physics::Rigidbody>().TryGetCollider();
            const platform::scene::Transform& transform = watch.Object->GetTransform();
            // Stored before the test for changes, because the replay needs a pose for each frame
            // of walking, not just for the frames with an event.
            _recording.Walkers.push_back(
                {_recordedFrames, static_cast<int>(i),
                 transform.TransformPoint(collider ? collider->GetCenter() : glm::vec3(0.0f)),
                 transform.GetRotation()});
            if (life == watch.Life && !retuned) continue;
            event.Retune = life == watch.Life;
            watch.Params = event.Params;
            watch.Target = event.Target;
        } else if (life == watch.Life) {
            if (life == BareLife::Dying) RecordBody(*watch.Object, static_cast<int>(i), false);
            continue;
        } else if (life == BareLife::Dying) {
            // Needs no null check: LifeOf() reports Dying only for an object with a body.
            auto* body = watch.Object->TryGetComponent<platform::physics::Rigidbody>();
            const platform::physics::Collider* collider = body->TryGetCollider();
            event.Position = collider ? collider->GetWorldCenter() : body->GetPosition();
            event.Rotation = watch.Object->GetTransform().GetRotation();
            RecordBody(*watch.Object, static_cast<int>(i), false);
        }
        // Reached only when there is an event to write. A return to waiting carries just the
        // frame, index and life; its other fields keep their defaults.
        watch.Life = life;
        _recording.Enemies.push_back(event);
    }
    for (std::size_t i = 0; i < _ballWatches.size(); ++i) {
        platform::scene::GameObject& ball = *_ballWatches[i];
        const bool inPlay = BallInPlay(ball);
        // Independent of the events: a ball has a body state for each frame it ends in play, the
        // first included, and none for the frame it leaves.
        if (inPlay) RecordBody(ball, static_cast<int>(i), true);
        if (inPlay == _ballInPlay[i]) continue;
        _ballInPlay[i] = inPlay;
        BareBallEvent& event = _recording.Balls.emplace_back();
        event.Frame = _recordedFrames;
        event.Ball = static_cast<int>(i);
        event.InPlay = inPlay;
        if (!inPlay) continue;
        auto* body = ball.TryGetComponent<platform::physics::Rigidbody>();
        const platform::physics::Collider* collider = body->TryGetCollider();
        event.Position = collider ? collider->GetWorldCenter() : body->GetPosition();
        event.Rotation = ball.GetTransform().GetRotation();
        event.Velocity = body->GetVelocity();
    }
    ++_recordedFrames;
}

// True only with a Rigidbody present, which is why Record() uses the body unchecked.
bool StressRound::BallInPlay(platform::scene::GameObject& ball) {
    auto* body = ball.TryGetComponent<platform::physics::Rigidbody>();
    return ball.IsActiveInHierarchy() && body && body->IsActiveAndEnabled();
}

void StressRound::Count() {
    // A hit sets a fresh two-second timer, so this frame's hits are the timers still near two.
    _hits = 0;
    // The limit is 1.975 s. A timer one frame old stands at about 1.983 and counts; one two frames
    // old stands at about 1.967 and does not.
    for (ecs::Entity e : _killed)
        if (_killed.Get<game::DestroyTimer>(e).Timer > 2.0f - 1.5f / 60.0f) ++_hits;
    _arrivals = static_cast<int>(_lost.Count());
}

// Shooting starts even when `limit` runs out first, so a caller that needs a full field must check
// CountEnemies(). The first balls are thrown in the next Frame().
void StressRound::Fill(std::uint32_t enemies, int limit) {
    for (int i = 0; i < limit && CountEnemies() < enemies; ++i)
        Frame();
    _shooting = true;
}

void StressRound::Frame() {
    // The probes only add, so the split has to start each frame at zero. Assigning in place keeps
    // the addresses they hold.
    _split = {};
    // Throwing the balls again is the player's part of the frame, timed with it; thrown at the
    // frame's end, they fly from the next frame's steps on, as the bare run replays them.
    const auto start = Clock::now();
    _engine->Step();
    if (_shooting) KeepBallsFlying();
    // Taken before counting and recording, so the round's own bookkeeping is not part of the
    // measured time.
    _split.Total = Micros(start, Clock::now());
    Count();
    if (_isRecording) Record();
}

} // namespace bench

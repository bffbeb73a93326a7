#include "game/BXProvider.h"

#include "core/AppContainer.h"
#include "game/EnemySystems.h"
#include "game/FlowSystems.h"
#include "game/ShotSystems.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "states/StateCleanupSystem.h"
#include "states/StateComponents.h"
#include "utils/DestroyTag.h"

namespace game {

std::unique_ptr<ecs::Systems> BXProvider::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                     ecs::Systems& mainSystems) {
    auto group = std::make_unique<ecs::Systems>(world, std::string(GroupName));

    if (core::AppContainer::Instance() == nullptr) {
        platform::log::Log::Warning(MissingContainerWarning);
        // Whatever the vibration setting: this is a set-up fault, not game feedback.
        platform::haptics::Haptics::Get().Vibrate();
        // The host registers the scene manager; a host driven without an engine has none.
        if (auto* scenes = mainSystems.TryGetService<platform::scene::SceneManager>())
            scenes->LoadScene(StartupSceneIndex);
        return group;
    }

    // The round as the frame runs it, top to bottom.
    group->Add<GameInit>();
    // slot 2: CreatePools
    // slot 3: SpawnSignalSystem
    // slot 4: EnemySpawnAmountDraw
    // slot 5: EnemyCreateWaveSystem
    // slot 6: EnemyCreateFatWaveSystem
    // slot 7: BulletCreateSystem
    // slot 8: CreateArrowSystem
    // slot 9: ArrowDirectionSystem
    // slot 10: CreateTargetLineSystem
    // slot 11: BulletThrowSystem
    // slot 12: BulletHitSystem
    // slot 13: LooseSystem
    // slot 14: ClearNavMeshAgent
    // slot 15: WinSystem
    // slot 16: TelvaneEventDispatcher
    // slot 17: BulletDestroySystem
    // slot 18: ClearSystem
    // slot 19: SetDestinationSystem
    // slot 20: DestroyingObstacleHitSystem
    // slot 21: DestructObstacleSystem
    // slot 22: TimerSystem
    // slot 23: DestroySystem
    // slot 24: MultiplyBulletSystem
    // slot 25: BulletMultiplyThrowSystem
    // slot 26: EnemyHealthDraw
    // slot 27: EnemyChangeRenderSystem
    // slot 28: GateMoveSystem
    // slot 29: DestroyFallBullet
    // slot 30: FirstClickSystem
    // slot 31: RicochetSystem
    // slot 32: EnemyDestroySystem
    // slot 33: FindCenterOfCrowdSystem
    // slot 34: EnemyCenterForceSystem
    // slot 35: ConfettiSystem
    // slot 36: LearningSystem

    // slot configs: ConfigControl, ConfigBullet, EnemyPrefabConfig registered under their own types

    group->Add<states::StateCleanupSystem>();
    // slot 38: OnRestartRoundEnter
    // slot 39: OnNextLevelEnter
    // slot 40: OnGamePlayStateEnter
    // slot 41: OnRoundCompletedEnter
    // slot 42: OnRoundFailedEnter
    group->Add<utils::TimedDestructorSystem>();

    // slot end-frame: Destroy, MultiplyBullet, then StateEnter
    endFrame.OneFrame<states::StateEnter>();
    return group;
}

} // namespace game

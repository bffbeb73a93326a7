#include "game/BXProvider.h"

#include "core/AppContainer.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/EnemySystems.h"
#include "game/FlowSystems.h"
#include "game/ShotSystems.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"
#include "states/StateCleanupSystem.h"
#include "states/StateComponents.h"
#include "utils/DestroyTag.h"

namespace game {

void BXProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ConfigControl", ConfigControl);
    v.Field("ConfigBullet", ConfigBullet);
    v.Field("PrefabConfig", PrefabConfig);
}

void BXProvider::OnLoaded() {
    if (!ConfigControl.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/ConfigControl", "expected a ConfigControl asset path");
    if (!ConfigBullet.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/ConfigBullet", "expected a ConfigBullet asset path");
    if (!PrefabConfig.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/PrefabConfig", "expected an EnemyPrefabConfig asset path");
}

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
    group->Add<TelvaneEventDispatcher>();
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
    group->Add<ConfettiSystem>();
    group->Add<LearningSystem>();

    // A provider made in code may lack an asset; its systems then see none.
    if (auto* control = ConfigControl.TryGet()) group->RegisterService<game::ConfigControl>(control);
    if (auto* bullet = ConfigBullet.TryGet()) group->RegisterService<game::ConfigBullet>(bullet);
    if (auto* enemies = PrefabConfig.TryGet()) group->RegisterService<game::EnemyPrefabConfig>(enemies);

    group->Add<states::StateCleanupSystem>();
    group->Add<states::OnRestartRoundEnter>();
    group->Add<states::OnNextLevelEnter>();
    group->Add<states::OnGamePlayStateEnter>();
    group->Add<states::OnRoundCompletedEnter>();
    group->Add<states::OnRoundFailedEnter>();
    group->Add<utils::TimedDestructorSystem>();

    endFrame.OneFrame<Destroy>();
    endFrame.OneFrame<MultiplyBullet>();
    endFrame.OneFrame<states::StateEnter>();
    return group;
}

} // namespace game

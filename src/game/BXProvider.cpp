/*
 * Builds the gameplay group for a world. Loading checks three asset references; GetSystems then
 * adds the systems in the order they run, offers the assets to them as services and names three
 * components for the end group to remove. All of that needs the application container: without it
 * the call warns, vibrates, asks for the start-up scene if it can, and returns the group empty.
 * Moving an Add changes which systems' results another one sees in the same frame.
 */
#include "game/BXProvider.h"

#include "core/AppContainer.h"
#include "game/EnemySystems.h"
#include "game/FlowSystems.h"
#include "game/ShotSystems.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/ui/EnemiesLeftDraw.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"
#include "states/StateCleanupSystem.h"
#include "states/StateComponents.h"
#include "utils/DestroyTag.h"

namespace game {

// OnLoaded repeats these names in its error paths ("ConfigBullet" as "/ConfigBullet"), so change
// both together.
void BXProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ConfigControl", ConfigControl);
    v.Field("ConfigBullet", ConfigBullet);
    v.Field("PrefabConfig", PrefabConfig);
}

void BXProvider::OnLoaded() {
    // The checks stop at the first missing asset: with the bullet and prefab assets both absent,
    // only "/ConfigBullet" is reported.
    if (!ConfigControl.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/ConfigControl", "expected a ConfigControl asset path");
    if (!ConfigBullet.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/ConfigBullet", "expected a ConfigBullet asset path");
    if (!PrefabConfig.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/PrefabConfig",
                                        "expected an EnemyPrefabConfig asset path");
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
        // Leaving here also skips the services and the end group's removals, so this provider adds
        // nothing to the frame; the caller still gets a named group rather than null.
        return group;
    }

    // The round as the frame runs it, top to bottom.
    group->Add<GameInit>();
    group->Add<CreatePools>();
    group->Add<SpawnSignalSystem>();
    group->Add<EnemySpawnAmountDraw>();
    group->Add<EnemiesLeftDraw>();
    group->Add<EnemyCreateWaveSystem>();
    group->Add<EnemyCreateFatWaveSystem>();
    group->Add<BulletCreateSystem>();
    group->Add<CreateArrowSystem>();
    group->Add<ArrowDirectionSystem>();
    group->Add<CreateTargetLineSystem>();
    group->Add<BulletThrowSystem>();
    group->Add<BulletHitSystem>();
    group->Add<EnemyPopSystem>();
    group->Add<LooseSystem>();
    group->Add<ClearNavMeshAgent>();
    group->Add<WinSystem>();
    group->Add<TelvaneEventDispatcher>();
    group->Add<BulletDestroySystem>();
    group->Add<ClearSystem>();
    group->Add<SetDestinationSystem>();
    group->Add<DestroyingObstacleHitSystem>();
    group->Add<DestructObstacleSystem>();
    group->Add<TimerSystem>();
    group->Add<DestroySystem>();
    group->Add<MultiplyBulletSystem>();
    group->Add<BulletMultiplyThrowSystem>();
    group->Add<MultiplyLabelSystem>();
    group->Add<EnemyHealthDraw>();
    group->Add<EnemyChangeRenderSystem>();
    group->Add<GateMoveSystem>();
    group->Add<DestroyFallBullet>();
    group->Add<FirstClickSystem>();
    group->Add<RicochetSystem>();
    group->Add<EnemyDestroySystem>();
    group->Add<FindCenterOfCrowdSystem>();
    group->Add<EnemyCenterForceSystem>();
    group->Add<ConfettiSystem>();
    group->Add<LearningSystem>();

    // A provider made in code may lack an asset; its systems then see none.
    if (auto* control = ConfigControl.TryGet()) group->RegisterService<game::ConfigControl>(control);
    // `game::` is required: inside this class the plain name ConfigBullet means the member, not
    // the type. The same holds for ConfigControl.
    if (auto* bullet = ConfigBullet.TryGet()) group->RegisterService<game::ConfigBullet>(bullet);
    if (auto* enemies = PrefabConfig.TryGet()) group->RegisterService<game::EnemyPrefabConfig>(enemies);

    // Added after the round's systems so that the state handlers run once those have finished
    // their work for the frame.
    group->Add<states::StateCleanupSystem>();
    group->Add<states::OnRestartRoundEnter>();
    group->Add<states::OnNextLevelEnter>();
    group->Add<states::OnGamePlayStateEnter>();
    group->Add<states::OnRoundCompletedEnter>();
    group->Add<states::OnRoundFailedEnter>();
    group->Add<utils::TimedDestructorSystem>();

    // Registered with the end group, not this one, so that systems of other groups can still see
    // these components before they are removed.
    endFrame.OneFrame<Destroy>();
    endFrame.OneFrame<MultiplyBullet>();
    endFrame.OneFrame<states::StateEnter>();
    return group;
}

} // namespace game

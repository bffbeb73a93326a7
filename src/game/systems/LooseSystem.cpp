/*
 * Compares each active enemy with each launcher during play and creates a failed state for one
 * that has come too close. A second pass, run when a failed state is present, stops the agents and
 * triggers the win animation.
 */
#include "game/systems/LooseSystem.h"

#include "game/Feedback.h"
#include "platform/audio/Audio.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "states/StateFactory.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr float ReachOfLauncher = 2.0f;
}

void LooseSystem::Run() {
    if (_gamePlayState.IsEmpty() || _navigation.IsEmpty() || _waves.IsEmpty()) return;
    bool lost = false;
    // Every walking enemy is looked at every frame: the loop hands over the components directly.
    _navigation.Each([&](Navigation& navigation, EnemyAnimator&) {
        const auto* agent = navigation.Agent.TryGet();
        if (!agent) return;
        const glm::vec3 enemy = agent->GetGameObject().GetTransform().GetPosition();
        for (ecs::Entity a : _arrow) {
            const auto* direction = _arrow.Get<Arrow>(a).Direction.TryGet();
            // Height counts in this distance, and exactly 2 units is still out of reach. The
            // negated comparison also skips a distance that is not a number.
            if (!direction || !(glm::distance(enemy, direction->GetPosition()) < ReachOfLauncher)) continue;
            PlayFeedback(platform::haptics::HapticKind::Loose);
            // One round line however many enemies arrive together; the states are one each.
            if (!lost) TraceRound("lost");
            platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Loss);
            lost = true;
            states::StateFactory::CreateState<states::RoundFailedState>(*_world);
            // One launcher is enough: without the break, an enemy near two of them would create
            // two failed states.
            break;
        }
    });
    // Reached only while GamePlayState exists too, since the check at the top returns first.
    if (_signal.IsEmpty()) return;
    for (ecs::Entity e : _navigation) {
        if (auto* agent = _navigation.Get<Navigation>(e).Agent.TryGet()) agent->SetEnabled(false);
        if (auto* animator = _navigation.Get<EnemyAnimator>(e).Animator.TryGet()) animator->SetTrigger("Win");
    }
}

} // namespace game

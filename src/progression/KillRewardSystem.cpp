#include "progression/KillRewardSystem.h"

#include "platform/nav/components/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/trace/Trace.h"

#include <charconv>

namespace progression {

void KillRewardSystem::ShowPopup(const glm::vec3& at, int amount) {
    // The oldest label goes first when every one is still rising.
    ecs::Entity pick;
    float oldest = -1.0f;
    for (ecs::Entity e : _popups) {
        const CoinPopup& popup = _popups.Get<CoinPopup>(e);
        if (!popup.Object.TryGet()) continue;
        if (popup.Age < 0.0f) {
            pick = e;
            break;
        }
        if (popup.Age > oldest) {
            oldest = popup.Age;
            pick = e;
        }
    }
    if (!_world->IsAlive(pick)) return;
    CoinPopup& popup = _popups.Get<CoinPopup>(pick);
    platform::scene::GameObject* object = popup.Object.TryGet();
    if (auto* label = popup.Label.TryGet()) {
        char digits[16] = {'+'};
        const auto end = std::to_chars(digits + 1, digits + sizeof digits, amount).ptr;
        label->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        label->Color.A = 1.0f;
    }
    // Over the head of the one that died; kills of one moment step aside in turn, so their labels
    // do not print over each other.
    const float aside = 0.6f * static_cast<float>(_popupsShown++ % 3) - 0.6f;
    object->GetTransform().SetPosition(at + glm::vec3(aside, 1.8f, 0.0f));
    object->SetActive(true);
    popup.Age = 0.0f;
}

void KillRewardSystem::Run() {
    // A default enemy back in its pool has lost its kill mark; its next death pays again.
    for (ecs::Entity e : _paid)
        _world->Remove<KillRewarded>(e);
    if (_killed.IsEmpty() || !_wallets || !_config) return;
    for (ecs::Entity e : _killed) {
        const bool fat = _world->Has<game::HealthPoint>(e);
        const int amount = fat ? _config->FatEnemyCoins : _config->DefaultEnemyCoins;
        _world->Get<KillRewarded>(e);
        // In memory until the round's next save: a store transaction per kill would protect a
        // reward that every level start clears anyway.
        _wallets->EarnRoundReward(amount);
        if (!_tally.IsEmpty()) {
            RoundTally& tally = _tally.Get<RoundTally>(_tally.GetEntity(0));
            ++tally.Killed;
            tally.Earned += amount;
        }
        if (platform::Trace& trace = platform::Trace::Get(); trace.IsOpen())
            trace.Emit("reward", {{"op", "earned"},
                                  {"amount", amount},
                                  {"source", fat ? "fat" : "enemy"},
                                  {"round", _wallets->RoundReward().Amount()},
                                  {"player", _wallets->Player().Amount()}});
        if (amount <= 0) continue;
        if (const auto* agent = _killed.Get<game::Navigation>(e).Agent.TryGet())
            ShowPopup(agent->GetGameObject().GetTransform().GetPosition(), amount);
    }
}

} // namespace progression

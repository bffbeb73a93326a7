/*
 * Turns a finished round's tally into a RoundResult, pays the level bonus on a win and updates the
 * level's stored best. Run acts only when a won or lost state is being entered and a tally, the
 * wallets and the config are present. It loads the old best before writing a new one, since
 * NewBest is the comparison of the two. The result sits on the tally's entity, and its serial
 * tells the panels that a new round has ended.
 */
#include "progression/RoundResultSystem.h"

#include "platform/prefs/Prefs.h"
#include "platform/trace/Trace.h"
#include "progression/BestRecord.h"

#include <algorithm>

namespace progression {

int RoundResultSystem::Permille(int killed, int total) {
    // Avoids dividing by zero: with no planned enemies, a single kill already counts as the full
    // 1000.
    if (total <= 0) return killed > 0 ? 1000 : 0;
    // 7 of 24 gives 7000 / 24 = 291. The product is 64-bit so that large counts don't overflow,
    // and the result stays within 0 to 1000 even if more were killed than planned.
    return static_cast<int>(std::min<long long>(1000, 1000LL * std::max(killed, 0) / total));
}

RoundResult& RoundResultSystem::NewResult(ecs::Entity tallyEntity) {
    RoundResult& result = _world->Get<RoundResult>(tallyEntity);
    // The tally's entity is reused between rounds and may still hold the previous result, so every
    // field is reset. The serial counter lives in the system and survives this.
    result = RoundResult{};
    result.Serial = ++_serial;
    return result;
}

void RoundResultSystem::Run() {
    if ((_won.IsEmpty() && _lost.IsEmpty()) || _tally.IsEmpty() || !_wallets || !_config) return;
    const ecs::Entity e = _tally.GetEntity(0);
    // Taken as a copy, so the values don't depend on the component staying in place while
    // NewResult adds to the same entity.
    const RoundTally tally = _tally.Get<RoundTally>(e);
    const int reward = _wallets->RoundReward().Amount();
    const BestRecord before = BestRecord::Load(tally.Level);
    RoundResult& result = NewResult(e);
    result.Level = tally.Level;
    result.Earned = reward;
    result.Killed = tally.Killed;
    result.Total = tally.Total;

    if (!_won.IsEmpty()) {
        // The round flow has already added the reward to the player's wallet (and left it in the
        // reward wallet until the next level clears it).
        result.Won = true;
        // The reward is already in the balance: 150 coins with a reward of 30 means 120 before the
        // round, and a bonus of 20 then makes PlayerAfter 170.
        result.PlayerBefore = _wallets->Player().Amount() - reward;
        result.Stars = _config->CountStars(tally.Closest);
        result.Bonus = _config->GetLevelBonus(tally.Level, result.Stars);
        platform::Trace::Get().Emit("reward", {{"op", "moved"},
                                               {"amount", reward},
                                               {"round", reward},
                                               {"player", _wallets->Player().Amount()}});
        platform::Trace::Get().Emit(
            "stars", {{"level", tally.Level + 1}, {"count", result.Stars}, {"closest", tally.Closest}});
        // A win always records the full 1000 per mille, and fewer stars never replace more: 2
        // stars after an earlier 3 keep 3.
        BestRecord best{std::max(before.Stars, result.Stars), 1000};
        result.NewBest = best.Stars > before.Stars || best.Permille > before.Permille;
        // Set first: the wallet's save below flushes the record and the bonus together.
        best.Set(tally.Level);
        currency::Wallet& player = _wallets->Player();
        player.SetAmount(currency::SaturatingAdd(player.Amount(), result.Bonus));
        platform::prefs::Prefs::Get().Flush();
        platform::Trace::Get().Emit("reward", {{"op", "bonus"},
                                               {"amount", result.Bonus},
                                               {"stars", result.Stars},
                                               {"round", reward},
                                               {"player", player.Amount()}});
        result.PlayerAfter = player.Amount();
        result.BestStars = best.Stars;
        result.BestPermille = best.Permille;
        return;
    }

    // A loss keeps nothing of the reward: the next level's start clears it.
    result.PlayerBefore = result.PlayerAfter = _wallets->Player().Amount();
    platform::Trace::Get().Emit(
        "reward",
        {{"op", "lost"}, {"amount", reward}, {"round", reward}, {"player", _wallets->Player().Amount()}});
    // Starting from the old record keeps its stars, as a loss can only raise the share.
    BestRecord best = before;
    best.Permille = std::max(before.Permille, Permille(tally.Killed, tally.Total));
    // An equal share is no new best, and after a win has stored 1000 no loss can exceed it.
    result.NewBest = best.Permille > before.Permille;
    if (result.NewBest) {
        best.Set(tally.Level);
        platform::prefs::Prefs::Get().Flush();
    }
    result.BestStars = best.Stars;
    result.BestPermille = best.Permille;
}

} // namespace progression

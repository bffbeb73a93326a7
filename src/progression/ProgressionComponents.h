#pragma once
// The progression module's records. They sit beside the round flow's components: the round's
// tally is read from the same enemies, launcher and states the game systems use, and nothing here
// is written back into them.

#include "platform/render/components/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace progression {

class ResultPanel;
class UpgradeButton;

/// What the current round has done so far; on an entity of its own, made when a level spawns.
struct RoundTally {
    int Level;     ///< the 0-based level number being played (the saved level of its start)
    int Killed;    ///< enemies killed this round, default and fat
    int Total;     ///< enemies the level sends in all its waves
    int Earned;    ///< coins the kills put into the round reward
    float Closest; ///< the nearest any live enemy came to the launcher, world units
};

/// On a killed enemy whose reward has been paid; taken off again once the kill mark is gone (a
/// default enemy goes back to its pool and may be killed again in its next life).
struct KillRewarded {};

/// How a round ended, for the result screens; on the tally's entity from the frame the round ends.
struct RoundResult {
    int Serial; ///< counts results, so a screen shows each one once
    bool Won;
    int Level;        ///< the 0-based level number played
    int Stars;        ///< 1 to 3 on a win, 0 on a loss
    int Earned;       ///< the round reward the kills gave (moved to the player on a win)
    int Bonus;        ///< the level bonus paid on a win
    int PlayerBefore; ///< the player's coins before the reward and the bonus
    int PlayerAfter;  ///< the player's coins after them
    int Killed;
    int Total;
    int BestStars;    ///< the best stars on this level, this round included
    int BestPermille; ///< the best share defeated on this level, per mille, this round included
    bool NewBest;     ///< this round raised the best share or stars
};

/// A result panel on a screen; the panel shows each RoundResult once, when its screen is active.
struct ResultPanelView {
    platform::scene::Ref<ResultPanel> View;
    ecs::Entity Screen;
    int ShownSerial;
    float Elapsed;
};

/// A shop row on a screen.
struct UpgradeButtonView {
    platform::scene::Ref<UpgradeButton> View;
};

/// A request to buy the next level of the upgrade at `Upgrade` (index in the progression
/// settings); on an entity of its own, served and destroyed by the shop system.
struct PurchaseRequest {
    int Upgrade;
};

/// A pooled "+N" label rising from a kill.
struct CoinPopup {
    platform::scene::Ref<platform::scene::GameObject> Object;
    platform::scene::Ref<platform::render::components::TextMesh> Label;
    float Age; ///< seconds since it was shown; below 0 while waiting in the pool
};

} // namespace progression

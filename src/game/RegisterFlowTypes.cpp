/*
 * Enters the round flow's interface components in the type registry under string names. It
 * registers no configs, and RegisterGameTypes calls it last, after the enemy types, with the same
 * registry.
 */
#include "game/RegisterFlowTypes.h"

#include "game/ui/Confetti.h"
#include "game/ui/CurrentLevelPanel.h"
#include "game/ui/FirstTimeHints.h"
#include "game/ui/LearningViewSystem.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/TTSButton.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterFlowTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<TTSButton>("TTSButton");
    registry.RegisterComponent<Confetti>("Confetti");
    registry.RegisterComponent<CurrentLevelPanel>("CurrentLevelPanel");
    registry.RegisterComponent<LearningViewSystem>("LearningViewSystem");
    registry.RegisterComponent<LevelProgressBar>("LevelProgressBar");
    registry.RegisterComponent<FirstTimeHints>("FirstTimeHints");
}

} // namespace game

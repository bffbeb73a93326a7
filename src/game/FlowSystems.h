#pragma once
// Every flow system the game group lists, so the group's order reads in one place.

#include "game/systems/ConfettiSystem.h"
#include "game/systems/LearningSystem.h"
#include "game/systems/TelvaneEventDispatcher.h"
#include "states/OnGamePlayStateEnter.h"
#include "states/OnNextLevelEnter.h"
#include "states/OnRestartRoundEnter.h"
#include "states/OnRoundCompletedEnter.h"
#include "states/OnRoundFailedEnter.h"

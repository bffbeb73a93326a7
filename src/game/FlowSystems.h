#pragma once
// Every flow system the game group lists, so the group's order reads in one place.

#include "game/systems/ConfettiSystem.h"
#include "game/systems/LearningSystem.h"
#include "game/systems/TelvaneEventDispatcher.h"
#include "roundflow/OnGamePlayStateEnter.h"
#include "roundflow/OnNextLevelEnter.h"
#include "roundflow/OnRestartRoundEnter.h"
#include "roundflow/OnRoundCompletedEnter.h"
#include "roundflow/OnRoundFailedEnter.h"

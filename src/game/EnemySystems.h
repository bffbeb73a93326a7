#pragma once
// Every enemy system the game group lists, so the group's order reads in one place.

#include "game/systems/BulletHitSystem.h"
#include "game/systems/ClearNavMeshAgent.h"
#include "game/systems/ClearSystem.h"
#include "game/systems/EnemyCenterForceSystem.h"
#include "game/systems/EnemyChangeRenderSystem.h"
#include "game/systems/EnemyCreateFatWaveSystem.h"
#include "game/systems/EnemyCreateWaveSystem.h"
#include "game/systems/EnemyDestroySystem.h"
#include "game/systems/EnemyHealthDraw.h"
#include "game/systems/EnemyPopSystem.h"
#include "game/systems/EnemySpawnAmountDraw.h"
#include "game/systems/FindCenterOfCrowdSystem.h"
#include "game/systems/LooseSystem.h"
#include "game/systems/SetDestinationSystem.h"
#include "game/systems/SpawnSignalSystem.h"
#include "game/systems/WinSystem.h"

#pragma once
// Every shot system the game group lists (aim, shot, hits, gates, obstacles, removal), so the
// group's order reads in one place.

#include "game/systems/ArrowDirectionSystem.h"
#include "game/systems/BulletCreateSystem.h"
#include "game/systems/BulletDestroySystem.h"
#include "game/systems/BulletMultiplyThrowSystem.h"
#include "game/systems/BulletThrowSystem.h"
#include "game/systems/CreateArrowSystem.h"
#include "game/systems/CreatePools.h"
#include "game/systems/CreateTargetLineSystem.h"
#include "game/systems/DestroyFallBullet.h"
#include "game/systems/DestroySystem.h"
#include "game/systems/DestroyingObstacleHitSystem.h"
#include "game/systems/DestructObstacleSystem.h"
#include "game/systems/FirstClickSystem.h"
#include "game/systems/GameInit.h"
#include "game/systems/GateMoveSystem.h"
#include "game/systems/MultiplyBulletSystem.h"
#include "game/systems/MultiplyLabelSystem.h"
#include "game/systems/RicochetSystem.h"
#include "game/systems/TimerSystem.h"

#pragma once
// The game module's whole component catalogue, for code that uses many of its records.

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/components/FieldComponents.h"

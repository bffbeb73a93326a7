#pragma once
// Every shot system the game group lists (aim, shot, hits, gates, obstacles, removal), so the
// group's order reads in one place.

#include "game/systems/GameInit.h"

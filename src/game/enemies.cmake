# Enemy waves, the enemy pool, navigation, health and death, win and loss, cleanup.
set(BX_GAME_ENEMY_SOURCES RegisterEnemyTypes.cpp)

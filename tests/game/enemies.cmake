# Tests of the enemies: waves, pool, navigation, health, win and loss, cleanup.
set(BX_GAME_ENEMY_TESTS EnemyRound.cpp EnemyWaveTests.cpp EnemyHitTests.cpp EnemyConfigTests.cpp)

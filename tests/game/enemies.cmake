# Tests of the enemies: waves, pool, navigation, health, win and loss, cleanup.
set(BX_GAME_ENEMY_TESTS EnemyWaveTests.cpp EnemyHitTests.cpp EnemyConfigTests.cpp LevelCheckTests.cpp SchemaTests.cpp
  ui/EnemyCounterTests.cpp)

# The allocation counts run the stress round the game benchmark measures and the real game (a
# scripted finger, the automatic player); they need the counting operator new, so they are a
# program of their own.
bx_test(bx_game_allocation_tests SOURCES GameAllocationTests.cpp
  DEPS bx_scenarios bx_game_types bx_autoplay bx_test_support bx_frame bx_recast bx_test_allocations LABELS long)

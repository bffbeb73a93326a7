# Tests of the round flow: HUD, tap to start, confetti, analytics, the hint, the road of a level
# through the real game, and the shipped levels.
set(BX_GAME_FLOW_TESTS RoundFlowTests.cpp GameRoadTests.cpp LevelContentTests.cpp LevelThemeTests.cpp DoubleTapTests.cpp
  FirstTimeHintsTests.cpp)

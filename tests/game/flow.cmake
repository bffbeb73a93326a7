# Tests of the round flow: HUD, tap to start, confetti, analytics, the hint.
set(BX_GAME_FLOW_TESTS RoundFlowTests.cpp)

# HUD, tap to start, confetti, analytics reports, the tutorial hint.
set(BX_GAME_FLOW_SOURCES RegisterFlowTypes.cpp)

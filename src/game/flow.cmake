# HUD, tap to start, confetti, analytics reports, the tutorial hint.
set(BX_GAME_FLOW_SOURCES
  RegisterFlowTypes.cpp
  systems/ConfettiSystem.cpp
  systems/LearningSystem.cpp
  systems/TelvaneEventDispatcher.cpp
  ui/Confetti.cpp
  ui/CurrentLevelPanel.cpp
  ui/FirstTimeHints.cpp
  ui/LearningViewSystem.cpp
  ui/LevelProgressBar.cpp
  ui/TTSButton.cpp)
# The group lists the round-flow handlers, which live with the states.
cmake_language(DEFER CALL target_link_libraries bx_game PUBLIC bx_roundflow)

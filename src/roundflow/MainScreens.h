#pragma once

namespace states {

/// The screen layers of the game.
enum Layers : int { MainLayer = 0 };
/// The screens of the main layer.
enum MainScreens : int { TTS = 0, GamePlay = 1, RoundCompleted = 2, RoundFailed = 3 };

} // namespace states

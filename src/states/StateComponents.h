#pragma once
// The phase of the game is an entity: `GameState` plus exactly one state tag. `StateEnter` marks
// the frame in which a state was entered and is deleted at the end of the per-frame run.

namespace states {

struct GameState {};
struct StateEnter {};
struct NextLevelState {};
struct GamePlayState {};
struct RoundCompletedState {};
struct RoundFailedState {};
/// Lives for less than one frame: its entry handler replaces it with `NextLevelState` at once.
struct RestartRoundState {};

} // namespace states

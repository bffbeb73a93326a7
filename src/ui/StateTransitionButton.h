#pragma once

#include "ui/WordEventButton.h"

namespace ui {

/// The game states a button can enter.
enum class States : int {
    NextLevelState = 0,
    GamePlayState = 1,
    RoundCompletedState = 2,
    RoundFailedState = 3,
    RestartRoundState = 4,
};

/// A result-screen button: each click enters the configured game state; any other value does nothing.
class StateTransitionButton final : public WordEventButton {
public:
    void Do() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    States _state = States::NextLevelState;
};

} // namespace ui

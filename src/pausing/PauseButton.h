#pragma once

#include "ui/WordEventButton.h"

namespace pausing {

/// What a pause button does when clicked.
enum class PauseAction : int {
    Pause = 0,   ///< on the play screen: pause the round
    Resume = 1,  ///< go on playing
    Restart = 2, ///< restart the level (the restart state), then go on
    Quit = 3,    ///< end the run (a windowed one: the window's close button does the same)
};

/// A button of the pause feature. The play screen's one (`Pause`) also hands the world to the
/// pause controller and asks for the pause screen once, hidden, when its screen is created, so a
/// pause never has to create anything while the game group stands still.
class PauseButton final : public ui::WordEventButton {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void Do() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    PauseAction _action = PauseAction::Pause;
};

} // namespace pausing

#pragma once
// What the automatic player sees in one frame, as a picture of the display would show it: the
// launcher, the enemies, the balls, the multipliers and the obstacles that swallow balls where the main
// camera puts them on the display (off-screen things are not seen), the screens' pressable buttons by their
// labels, and whether the launcher is reloading. It is read from the scene and the game's components and
// changes neither.

#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::app {
class Engine;
}
namespace ecs {
class World;
}

namespace autoplay {

/// One thing on the field: where it is drawn (display pixels, origin bottom-left) and where it
/// stands (world units), keyed so it can be followed from frame to frame.
struct SeenThing {
    std::uint64_t Key = 0;
    glm::vec2 Screen{0.0f};
    glm::vec3 World{0.0f};
    int Amount = 0;      ///< multipliers: the number on them; enemies: balls they still take
    float Radius = 0.0f; ///< obstacles: half the widest footprint drawn, world units
};

/// A button on a screen with the text written on it.
struct SeenButton {
    std::string Label; ///< the texts under the button, joined by a space
    platform::ui::Rect Rect;
    /// A tap at the centre of the rectangle would reach this button (nothing covers it and it is
    /// interactable).
    bool Pressable = false;
};

struct Picture {
    glm::ivec2 Display{0, 0};
    bool HasCamera = false;
    bool HasLauncher = false;
    SeenThing Launcher;
    std::vector<SeenThing> Enemies;
    std::vector<SeenThing> Balls;
    std::vector<SeenThing> Multipliers;
    /// Obstacles that swallow balls.
    std::vector<SeenThing> Obstacles;
    /// The inner faces (world x) of the long walls on either side of the field that a ball can be
    /// banked off; HasSideWalls is false when either side has none.
    bool HasSideWalls = false;
    float SideWallLeft = 0.0f;
    float SideWallRight = 0.0f;
    std::vector<SeenButton> Buttons;
    bool Playing = false;   ///< a round is under way
    bool Reloading = false; ///< the launcher cannot shoot yet

    /// The first pressable button whose label is `label` (case as written), or null.
    const SeenButton* TryGetButton(const std::string& label) const;

    /// Looks at the engine's scenes now. Empty parts where a subsystem or the game is missing.
    static Picture Capture(platform::app::Engine& engine);
    /// The same into `picture`, whose lists keep their room: a player that looks every frame
    /// allocates only while the field holds more than it ever did.
    static void Capture(platform::app::Engine& engine, Picture& picture);
    /// The game's world, or null before the game scene's host runs.
    static ecs::World* TryFindWorld(platform::app::Engine& engine);
};

} // namespace autoplay

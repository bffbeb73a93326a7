#pragma once
// Markers and countdowns that several kinds of game entity share (balls, enemies, obstacles, the
// reload), so a countdown system can serve all of them with one filter each.

namespace game {

/// Request: destroy this entity in this frame; one-frame, deleted at the end of the frame.
struct Destroy {};

/// Seconds left before the entity is removed (a broken obstacle, a hit enemy).
struct DestroyTimer {
    float Timer;
};

/// The entity's object waits, inactive, in its pool.
struct InPool {};

/// A tween is running for this entity; systems that start tweens skip entities that have it.
struct Tween {};

/// Request on an entity of its own: play the confetti.
struct CallConfetti {};

} // namespace game

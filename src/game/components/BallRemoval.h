#pragma once
// Why a ball was asked to leave play, kept next to the removal request so the removal can report it.

namespace game {

enum class BallRemoval { Cleared, Ricochets, Field, Obstacle, Slow };

/// Beside `DestroyBullet`: which rule asked for the removal. A request without it was made by the
/// round cleanup.
struct DestroyBulletReason {
    BallRemoval Reason;
};

/// The trace's name of a removal reason: "ricochets", "field", "obstacle", "slow" or "cleared".
constexpr const char* BallRemovalName(BallRemoval reason) {
    switch (reason) {
    case BallRemoval::Ricochets:
        return "ricochets";
    case BallRemoval::Field:
        return "field";
    case BallRemoval::Obstacle:
        return "obstacle";
    case BallRemoval::Slow:
        return "slow";
    case BallRemoval::Cleared:
        break;
    }
    return "cleared";
}

} // namespace game

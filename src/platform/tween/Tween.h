#pragma once

#include "platform/scene/Color.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Ease.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace platform::tween {

class TweenSystem;

/// How a looping tween starts its next round: from its start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// A running tween or sequence, by value. Every call on a handle whose tween has ended (completed,
/// killed, or dropped because its target was destroyed) does nothing, so a handle may be kept
/// freely. The setters return the handle for chaining and take effect before the tween's first
/// update; calling them later is allowed but changes a tween in flight.
class Tween {
public:
    Tween() = default;

    /// True while the tween (or the sequence it belongs to) is scheduled.
    bool IsActive() const;
    /// True for a sequence made by TweenSystem::CreateSequence.
    bool IsSequence() const;

    /// The curve; OutQuad unless set.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the tween starts (and takes its start value).
    Tween& SetDelay(float seconds);
    /// Plays `count` times (-1: for ever); a sequence loops by restarting only.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Scaled (game) time, the default, or real time that runs on while the time scale is 0.
    Tween& SetTimeBase(time::TimeBase base);
    /// Runs once when the tween completes (not when it is killed without completing, nor when its
    /// target is gone). Callbacks that capture up to two pointers are stored without allocating.
    Tween& OnComplete(std::function<void()> callback);
    /// Starts a position or scale tween from `value`, applied at once, instead of the current value.
    Tween& From(const glm::vec3& value);
    /// Starts a colour tween from `value`, applied at once, instead of the current colour.
    Tween& From(const scene::Color& value);

    /// Sequences: adds `tween` (a fresh tween, not yet updated and not in a sequence) after
    /// everything appended so far; the sequence now owns it.
    Tween& Append(Tween tween);
    /// Sequences: adds `tween` to start together with the last appended one.
    Tween& Join(Tween tween);
    /// Sequences: adds a pause of `seconds` after everything appended so far.
    Tween& AppendInterval(float seconds);
    /// Sequences: adds a callback that runs when the sequence reaches this point.
    Tween& AppendCallback(std::function<void()> callback);

    /// Ends the tween now; with `complete` it first jumps to its end and runs its completion.
    /// On a tween inside a sequence this ends the whole sequence.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}
    TweenSystem* _system = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

} // namespace platform::tween

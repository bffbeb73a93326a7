#include "platform/time/Scheduler.h"

#include <algorithm>

namespace platform::time {

Scheduler::~Scheduler() {
    for (auto& r : _routines) {
        if (r.Handle) r.Handle.destroy();
    }
}

double Scheduler::Now(TimeBase base) const {
    return base == TimeBase::Scaled ? _clock->GetTimeAsDouble() : _clock->GetUnscaledTimeAsDouble();
}

CallbackId Scheduler::Schedule(const CallbackSettings& settings, std::function<void()> callback,
                               std::function<bool()> isAlive) {
    Callback c;
    c.Id = _nextId++;
    c.Settings = settings;
    c.Due = Now(settings.Base) + std::max(0.0, settings.Delay);
    c.Frame = _clock->GetFrameCount();
    c.Fn = std::move(callback);
    c.IsAlive = std::move(isAlive);
    _callbacks.push_back(std::move(c));
    return _callbacks.back().Id;
}

void Scheduler::Cancel(CallbackId id) {
    std::erase_if(_callbacks, [id](const Callback& c) { return c.Id == id; });
    for (auto& c : _due) {
        if (c.Id == id) c.Cancelled = true;
    }
}

void Scheduler::CancelOwner(std::uint64_t owner) {
    if (owner == 0) return;
    std::erase_if(_callbacks, [owner](const Callback& c) { return c.Settings.Owner == owner; });
    for (auto& c : _due) {
        if (c.Settings.Owner == owner) c.Cancelled = true;
    }
}

bool Scheduler::IsScheduled(CallbackId id) const {
    return std::any_of(_callbacks.begin(), _callbacks.end(), [id](const Callback& c) { return c.Id == id; });
}

bool Scheduler::HasOwnerEntries(std::uint64_t owner) const {
    return std::any_of(_callbacks.begin(), _callbacks.end(),
                       [owner](const Callback& c) { return c.Settings.Owner == owner; });
}

RoutineId Scheduler::Start(Routine routine, std::function<bool()> isAlive, std::uint64_t owner) {
    if (!routine.IsValid()) return 0;
    RoutineEntry entry;
    entry.Id = _nextId++;
    entry.Handle = routine.Release();
    entry.Owner = owner;
    entry.IsAlive = std::move(isAlive);
    if (!Resume(entry)) {
        entry.Handle.destroy();
        return 0;
    }
    _routines.push_back(std::move(entry));
    return _routines.back().Id;
}

bool Scheduler::Resume(RoutineEntry& entry) {
    // The handle is copied first: the routine may start others and grow the vector under us.
    Routine::Handle h = entry.Handle;
    h.resume();
    if (h.done()) return false;
    const RoutineWait wait = h.promise().Wait;
    // Look the entry up again by handle, as `entry` may have moved.
    for (auto& r : _routines) {
        if (r.Handle == h) {
            r.Wait = wait;
            r.Frame = _clock->GetFrameCount();
            r.Due =
                Now(wait.Kind == WaitKind::RealSeconds ? TimeBase::Real : TimeBase::Scaled) + wait.Seconds;
            return true;
        }
    }
    entry.Wait = wait;
    entry.Frame = _clock->GetFrameCount();
    entry.Due = Now(wait.Kind == WaitKind::RealSeconds ? TimeBase::Real : TimeBase::Scaled) + wait.Seconds;
    return true;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : _routines) {
        if (r.Id == id) r.Id = 0; // destroyed at the end of the next Tick, never resumed again
    }
}

void Scheduler::StopOwner(std::uint64_t owner) {
    if (owner == 0) return;
    for (auto& r : _routines) {
        if (r.Owner == owner) r.Id = 0;
    }
}

bool Scheduler::IsRunning(RoutineId id) const {
    if (id == 0) return false;
    return std::any_of(_routines.begin(), _routines.end(),
                       [id](const RoutineEntry& r) { return r.Id == id; });
}

std::size_t Scheduler::GetRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const RoutineEntry& r) { return r.Id != 0; }));
}

void Scheduler::Tick() {
    const std::int64_t frame = _clock->GetFrameCount();

    // Callbacks: move the due ones out first, so callbacks scheduled while running wait a frame.
    _due.clear();
    for (std::size_t i = 0; i < _callbacks.size();) {
        Callback& c = _callbacks[i];
        // While paused, game time has no moments: a callback due on it waits for the resume.
        const bool waits = c.Settings.Base == TimeBase::Scaled && _clock->IsPaused();
        if (c.Frame < frame && !waits && Now(c.Settings.Base) + ClockTolerance >= c.Due) {
            _due.push_back(std::move(c));
            _callbacks.erase(_callbacks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Ids grow with scheduling order, so (due, id) is a total order; std::sort, unlike
    // stable_sort, needs no buffer, and the frame does not allocate.
    std::sort(_due.begin(), _due.end(), [](const Callback& a, const Callback& b) {
        return a.Due < b.Due || (a.Due == b.Due && a.Id < b.Id);
    });
    for (std::size_t i = 0; i < _due.size(); ++i) {
        if (_due[i].Cancelled || !_due[i].Fn) continue;
        if (_due[i].IsAlive && !_due[i].IsAlive()) continue;
        // Moved out, not copied (no allocation): the callback may schedule and grow _callbacks,
        // or cancel itself, which only marks its entry.
        std::function<void()> fn = std::move(_due[i].Fn);
        fn();
        if (!_due[i].Cancelled && _due[i].Settings.RepeatInterval > 0.0) {
            Callback again = std::move(_due[i]);
            again.Fn = std::move(fn);
            again.Due += again.Settings.RepeatInterval;
            again.Frame = frame;
            _callbacks.push_back(std::move(again));
        }
    }
    _due.clear();

    // Routines started during this Tick are appended and skipped: they already ran this frame.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& r = _routines[i];
        if (r.Id == 0 || !r.Handle) continue;
        if (r.IsAlive && !r.IsAlive()) {
            r.Id = 0;
            continue;
        }
        if (r.Frame >= frame) continue;
        if (r.Wait.Kind == WaitKind::ScaledSeconds && _clock->IsPaused()) continue;
        if (r.Wait.Kind != WaitKind::NextFrame) {
            const TimeBase base = r.Wait.Kind == WaitKind::RealSeconds ? TimeBase::Real : TimeBase::Scaled;
            if (Now(base) + ClockTolerance < r.Due) continue;
        }
        RoutineEntry copy{r.Id, r.Handle, r.Wait, r.Due, r.Frame, r.Owner, {}};
        if (!Resume(copy)) {
            _routines[i].Id = 0;
        }
    }
    for (auto& r : _routines) {
        if (r.Id == 0 && r.Handle) {
            r.Handle.destroy();
            r.Handle = {};
        }
    }
    std::erase_if(_routines, [](const RoutineEntry& r) { return !r.Handle; });
}

} // namespace platform::time

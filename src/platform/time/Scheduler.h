#pragma once
// Delayed callbacks and resumable routines, run once per frame by the loop (after Update).
// The scheduler knows nothing of scene objects: each entry may carry a liveness check, and an
// entry whose check fails is dropped without running, so a destroyed owner is never called.

#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::time {

enum class TimeBase { Scaled, Real };

using CallbackId = std::uint64_t;
using RoutineId = std::uint64_t;

struct CallbackSettings {
    double Delay = 0.0;          ///< seconds from now
    double RepeatInterval = 0.0; ///< > 0: runs again every interval until cancelled
    TimeBase Base = TimeBase::Scaled;
    std::uint64_t Owner = 0; ///< any key; CancelOwner removes every entry with it
};

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(&clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `callback` once its delay has passed (never within the frame it was scheduled in when
    /// the delay is 0: it runs at the next Tick). `isAlive`, when given, is checked first.
    CallbackId Schedule(const CallbackSettings& settings, std::function<void()> callback,
                        std::function<bool()> isAlive = {});
    void Cancel(CallbackId id);
    void CancelOwner(std::uint64_t owner);
    bool IsScheduled(CallbackId id) const;
    bool HasOwnerEntries(std::uint64_t owner) const;

    /// Starts a routine: runs it up to its first wait now. Returns 0 when it finished at once.
    RoutineId Start(Routine routine, std::function<bool()> isAlive = {}, std::uint64_t owner = 0);
    /// Stops a routine; its frame is destroyed and it never resumes.
    void Stop(RoutineId id);
    void StopOwner(std::uint64_t owner);
    bool IsRunning(RoutineId id) const;

    /// Runs due callbacks (in due-time order, then scheduling order) and resumes due routines.
    void Tick();

    std::size_t GetCallbackCount() const { return _callbacks.size(); }
    std::size_t GetRoutineCount() const;

private:
    struct Callback {
        CallbackId Id = 0;
        double Due = 0.0;
        CallbackSettings Settings;
        std::int64_t Frame = 0;
        std::function<void()> Fn;
        std::function<bool()> IsAlive;
        bool Cancelled = false;
    };
    struct RoutineEntry {
        RoutineId Id = 0;
        Routine::Handle Handle;
        RoutineWait Wait;
        double Due = 0.0;
        std::int64_t Frame = 0;
        std::uint64_t Owner = 0;
        std::function<bool()> IsAlive;
    };
    double Now(TimeBase base) const;
    /// Resumes the routine; false when it has finished.
    bool Resume(RoutineEntry& entry);

    const Clock* _clock;
    std::vector<Callback> _callbacks;
    std::vector<Callback> _due;
    std::vector<RoutineEntry> _routines;
    std::uint64_t _nextId = 1;
};

} // namespace platform::time

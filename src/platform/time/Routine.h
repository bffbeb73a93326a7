#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// `co_await`s one of the waits below; the scheduler resumes it when its wait is over:
//
//     time::Routine Blink(Light& light) {
//         for (int i = 0; i < 3; ++i) {
//             light.Toggle();
//             co_await time::WaitForSeconds{0.5f};
//         }
//     }
//
// A routine runs synchronously up to its first wait when it is started.

#include "platform/time/Clock.h"

#include <exception>
#include <utility>

// The browser toolchain's C++ library still keeps coroutines in their experimental namespace; the
// compiler looks for the traits in either place.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::time::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace platform::time::coro
#else
#include <experimental/coroutine>
namespace platform::time::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace platform::time::coro
#endif

namespace platform::time {

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds };

struct RoutineWait {
    WaitKind Kind = WaitKind::NextFrame;
    double Seconds = 0.0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait Wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    /// Hands the coroutine frame to the caller (the scheduler), which then owns it.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait Wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().Wait = Wait; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resumes at the next frame's routine step.
struct WaitForNextFrame {
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::NextFrame, 0.0}}; }
};
/// Resumes once `Seconds` of scaled time have passed (stands still at time scale 0).
struct WaitForSeconds {
    float Seconds = 0.0f;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{WaitKind::ScaledSeconds, DurationSeconds(Seconds)}};
    }
};
/// Resumes once `Seconds` of unscaled time have passed.
struct WaitForRealSeconds {
    float Seconds = 0.0f;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{WaitKind::RealSeconds, DurationSeconds(Seconds)}};
    }
};
/// Resumes once `Seconds` have passed, of unscaled time when `Unscaled`, else of scaled time. One
/// await whichever the clock, where a branch between the two waits would do.
struct WaitForTime {
    float Seconds = 0.0f;
    bool Unscaled = false;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{Unscaled ? WaitKind::RealSeconds : WaitKind::ScaledSeconds, DurationSeconds(Seconds)}};
    }
};

} // namespace platform::time

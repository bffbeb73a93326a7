#pragma once
// An event field: calls named in a file (target component or asset, method name, argument)
// plus listeners added by code. Raising it runs the file's calls in order, then the listeners.
// A call whose target has been destroyed is skipped.

#include "platform/scene/MethodArg.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::scene {

struct EventCall {
    RefBase Target;
    std::string Method;
    MethodArg Arg;
};

class Event {
public:
    /// Runs every call and listener; false when some named call could not run (unknown method or
    /// an argument of the wrong kind), which is logged.
    bool Invoke() const;
    /// Adds a listener after the others; returns its id for RemoveListener.
    std::uint32_t AddListener(std::function<void()> listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    /// Removes the listener of `id`; one removed while the event runs is still called this time.
    void RemoveListener(std::uint32_t id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t GetListenerCount() const { return _listeners.size(); }

    std::vector<EventCall> Calls;

private:
    std::vector<std::pair<std::uint32_t, std::function<void()>>> _listeners;
    std::uint32_t _nextId = 0;
};

/// Calls `method` on `target` by name; false (and a log line) when it has no such method.
bool InvokeMethod(Object& target, std::string_view method, const MethodArg& arg = {});

} // namespace platform::scene

#pragma once
// A list of callbacks raised together, like a button's click. Listeners are removed by the id
// AddListener returned; raising works on a snapshot-free loop that tolerates removal during it.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a callback; returns its id for RemoveListener.
    std::uint32_t AddListener(Callback callback) {
        _listeners.push_back({++_nextId, std::move(callback)});
        return _nextId;
    }
    void RemoveListener(std::uint32_t id) {
        for (auto& l : _listeners)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners)
            l.second = nullptr;
    }
    std::size_t GetListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : _listeners)
            n += l.second ? 1 : 0;
        return n;
    }

    /// Calls every listener in order of addition; listeners added meanwhile wait for the next raise.
    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].second) {
                Callback copy = _listeners[i].second; // the listener may remove itself
                copy(args...);
            }
        }
        if (--_depth == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(_listeners, [](const auto& l) { return !l.second; });
    }

    std::vector<std::pair<std::uint32_t, Callback>> _listeners;
    std::uint32_t _nextId = 0;
    int _depth = 0;
};

} // namespace platform::ui

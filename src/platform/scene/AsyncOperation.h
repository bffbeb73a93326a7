#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::scene {

class Scene;

/// Progress of an asynchronous scene load or unload. Completes on the main thread at the end of
/// the first frame that begins after the request (never within the frame of the request,
/// whatever the worker's speed), so runs stay repeatable.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    /// 0 requested, 0.9 parsed, 1 done.
    float GetProgress() const { return _progress; }
    bool HasFailed() const { return _failed; }
    const std::string& GetError() const { return _error; }
    /// The loaded scene (load operations), once done; nullptr for unloads and failures.
    Scene* TryGetScene() const { return _scene; }
    /// Runs `callback` when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (_done)
            callback(*this);
        else
            _callbacks.push_back(std::move(callback));
    }

    // Set by the scene manager.
    void SetProgress(float p) { _progress = p; }
    void Complete(Scene* scene, std::string error = {}) {
        _scene = scene;
        _failed = !error.empty();
        _error = std::move(error);
        _progress = 1.0f;
        _done = true;
        auto callbacks = std::move(_callbacks);
        for (auto& c : callbacks)
            c(*this);
    }

private:
    bool _done = false;
    bool _failed = false;
    float _progress = 0.0f;
    std::string _error;
    Scene* _scene = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

} // namespace platform::scene

#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::scene {
class Prefab;
}

namespace platform::assets {

class AssetDatabase;

enum class AsyncStatus { None, Loading, Succeeded, Failed };

struct AsyncState {
    std::string Address;
    AsyncStatus Status = AsyncStatus::Loading;
    float Percent = 0.0f;
    std::string Error;
    scene::Prefab* Result = nullptr;
    std::future<nlohmann::json> Parse;
    std::int64_t RequestFrame = 0;
    bool Released = false;
};

/// A pending or finished load of an object template by address. Copies share the load; Release
/// gives the template up (it is unloaded once no handle holds it; existing copies stay).
class AssetLoadHandle {
public:
    AssetLoadHandle() = default;
    AssetLoadHandle(AssetDatabase& database, std::shared_ptr<AsyncState> state)
        : _database(&database), _state(std::move(state)) {}

    bool IsValid() const { return _state && !_state->Released; }
    AsyncStatus GetStatus() const { return IsValid() ? _state->Status : AsyncStatus::None; }
    bool IsDone() const { return IsValid() && _state->Status != AsyncStatus::Loading; }
    /// 0 requested, 0.9 parsed, 1 done.
    float GetPercentComplete() const { return IsValid() ? _state->Percent : 0.0f; }
    /// The loaded template, or nullptr until it succeeded.
    scene::Prefab* TryGetResult() const { return IsValid() ? _state->Result : nullptr; }
    const std::string& GetError() const;
    const std::string& GetAddress() const;
    void Release();

private:
    AssetDatabase* _database = nullptr;
    std::shared_ptr<AsyncState> _state;
};

} // namespace platform::assets

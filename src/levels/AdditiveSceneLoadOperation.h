#pragma once

#include "platform/scene/AsyncOperation.h"

#include <memory>
#include <string>

namespace levels {

/// One level request of the additive mode in progress, on an entity of its own.
struct AdditiveSceneLoadOperation {
    std::string TargetSceneName;
    /// Shared time record's Time at the request, seconds.
    float StartTime = 0.0f;
    /// The previous level scene is gone (or there was none) and the target is loading.
    bool IsPrevSceneUnloaded = false;
    /// The unload or load in progress; absent until the first one starts.
    std::shared_ptr<platform::scene::AsyncOperation> CurrentOp;
    bool EntitiesCleared = false;
    /// The level number asked for, for the trace.
    int SpawnedLevel = 0;
};

} // namespace levels

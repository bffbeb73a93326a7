#pragma once

#include "platform/assets/AssetLoadHandle.h"

#include <string>

namespace levels {

/// One level of the addressable mode, loading or instantiated, on an entity of its own.
struct AddressableLevelAsset {
    platform::assets::AssetLoadHandle Handle;
    /// Shared time record's Time at the request, seconds.
    float StartTime = 0.0f;
    std::string TargetAddres;
    /// The level number asked for, for the trace.
    int SpawnedLevel = 0;
};

} // namespace levels

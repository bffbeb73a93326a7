#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform::analytics {

/// One report to the analytics service.
struct AnalyticsReport {
    std::string Name;                    // "level_started" or "level_finished"
    std::string Level;                   // the level number as text
    std::optional<bool> Completed = {};  // level_finished only
    std::optional<float> Score = {};     // level_finished only
    nlohmann::json Properties = nullptr; // extra properties: an object, or null when absent

    /// {"report":Name,"level":Level[,"completed":..,"score":..][,"properties":{..}]}
    nlohmann::json ToJson() const;
};

} // namespace platform::analytics

/*
 * Turns the game's level events into reports and passes each through one private send step, which
 * writes it to the trace and then hands it to the back end, if one is set.
 */
#include "platform/analytics/Analytics.h"

#include "platform/trace/Trace.h"

#include <string>

namespace platform::analytics {

nlohmann::json AnalyticsReport::ToJson() const {
    nlohmann::ordered_json json;
    json["report"] = Name;
    json["level"] = Level;
    if (Completed) json["completed"] = *Completed;
    if (Score) json["score"] = *Score;
    // Null or otherwise non-object properties leave the key out altogether.
    if (Properties.is_object()) json["properties"] = Properties;
    return nlohmann::json(json);
}

Analytics& Analytics::Get() {
    static Analytics analytics;
    return analytics;
}

std::unique_ptr<IAnalyticsBackEnd> Analytics::SetBackEnd(std::unique_ptr<IAnalyticsBackEnd> backEnd) {
    // After the swap the parameter holds the previous back end, so ownership of it passes to the
    // caller instead of ending here.
    _backEnd.swap(backEnd);
    return backEnd;
}

void Analytics::LevelStarted(std::string_view level) {
    Send(AnalyticsReport{.Name = "level_started", .Level = std::string(level)});
}

void Analytics::LevelFinished(bool completed, float score, std::string_view level,
                              const nlohmann::json& properties) {
    // Anything but an object is stored as null, which keeps the report's rule for properties.
    Send(AnalyticsReport{.Name = "level_finished",
                         .Level = std::string(level),
                         .Completed = completed,
                         .Score = score,
                         .Properties = properties.is_object() ? properties : nlohmann::json(nullptr)});
}

void Analytics::Send(const AnalyticsReport& report) {
    Trace::Get().Emit("analytics", report.ToJson());
    if (_backEnd) _backEnd->Send(report);
}

} // namespace platform::analytics

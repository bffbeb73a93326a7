/*
 * Appends each report as one JSON line to a file opened once in the constructor. A failure to open
 * or to write sets a flag that makes later sends return at once, so the error is logged a single
 * time.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include "platform/log/Log.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace platform::analytics {

namespace {
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Adding 1000 and cutting the first digit pads the milliseconds to three places: 7 becomes
    // "1007", then "007".
    return std::string(text, length) + "." + std::to_string(1000 + millis).substr(1) + "Z";
}
} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const AnalyticsSettings& settings)
    : _path(settings.DataDir / settings.FileName) {
    std::error_code error;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed open below.
    std::filesystem::create_directories(settings.DataDir, error);
    _out.open(_path, std::ios::out | std::ios::app);
    if (!_out.is_open()) {
        _failed = true;
        log::Log::Error("analytics: cannot open {} for writing; reports are dropped", _path.string());
    }
}

void JsonLinesAnalytics::Send(const AnalyticsReport& report) {
    if (_failed) return;
    nlohmann::ordered_json line;
    // The ordered object keeps insertion order, so the time leads the line.
    line["time"] = UtcNow();
    const nlohmann::json fields = report.ToJson();
    for (const auto& [key, value] : fields.items())
        line[key] = value;
    _out << line.dump() << '\n';
    _out.flush();
    if (!_out) {
        _failed = true;
        log::Log::Error("analytics: cannot write to {}; reports are dropped", _path.string());
    }
}

} // namespace platform::analytics

#pragma once

#include "platform/analytics/IAnalyticsBackEnd.h"
#include "platform/prefs/DataDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::analytics {

struct AnalyticsSettings {
    std::filesystem::path DataDir = prefs::DefaultDataDir(); // created when missing
    std::string FileName = "analytics.jsonl";
};

/// The local back end: appends one JSON object per report to a file in the data folder, each
/// stamped with the UTC time ("time": "2026-01-31T12:00:00.123Z"), written out line by line.
/// A file that cannot be written gives one error in the log; reports are then dropped.
class JsonLinesAnalytics final : public IAnalyticsBackEnd {
public:
    explicit JsonLinesAnalytics(const AnalyticsSettings& settings);

    void Send(const AnalyticsReport& report) override;

    const std::filesystem::path& Path() const { return _path; }
    bool IsOpen() const { return _out.is_open(); }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;
};

} // namespace platform::analytics

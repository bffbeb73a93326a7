#pragma once

#include "platform/analytics/IAnalyticsBackEnd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::analytics {

/// The test back end: the latest reports, in order, and a count of every one. A long run keeps a
/// bounded window (the oldest half goes when it is full) while the count covers the whole run.
class RecordingAnalytics final : public IAnalyticsBackEnd {
public:
    /// Reports never holds more than this many; after it has been full it holds at least half.
    static constexpr std::size_t WindowCapacity = 1024;

    RecordingAnalytics() { Reports.reserve(WindowCapacity); }

    void Send(const AnalyticsReport& report) override {
        ++Total;
        if (Reports.size() >= WindowCapacity)
            Reports.erase(Reports.begin(), Reports.begin() + WindowCapacity / 2);
        Reports.push_back(report);
    }

    std::vector<AnalyticsReport> Reports; ///< the window, oldest first
    std::uint64_t Total = 0;              ///< every report sent
};

} // namespace platform::analytics

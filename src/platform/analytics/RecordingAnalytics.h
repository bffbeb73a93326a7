#pragma once

#include "platform/analytics/IAnalyticsBackEnd.h"

#include <vector>

namespace platform::analytics {

/// The test back end: keeps every report, in order.
class RecordingAnalytics final : public IAnalyticsBackEnd {
public:
    void Send(const AnalyticsReport& report) override { Reports.push_back(report); }

    std::vector<AnalyticsReport> Reports;
};

} // namespace platform::analytics

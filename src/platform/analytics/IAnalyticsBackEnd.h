#pragma once

#include "platform/analytics/AnalyticsReport.h"

namespace platform::analytics {

/// Where reports go. Delivery problems are the back end's own concern; callers never wait.
class IAnalyticsBackEnd {
public:
    virtual ~IAnalyticsBackEnd() = default;
    virtual void Send(const AnalyticsReport& report) = 0;
};

} // namespace platform::analytics

#pragma once

#include "platform/analytics/IAnalyticsBackEnd.h"

#include <memory>
#include <string_view>

namespace platform::analytics {

/// The analytics service: the two reports the game makes, each also written to the trace as
/// {"event":"analytics","report":...}.
class Analytics {
public:
    /// The process-wide service; reports only reach the trace until the application sets a back end.
    static Analytics& Get();

    Analytics() = default;
    explicit Analytics(std::unique_ptr<IAnalyticsBackEnd> backEnd) : _backEnd(std::move(backEnd)) {}

    /// Replaces the back end (null: none) and returns the previous one.
    std::unique_ptr<IAnalyticsBackEnd> SetBackEnd(std::unique_ptr<IAnalyticsBackEnd> backEnd);
    IAnalyticsBackEnd* GetBackEnd() const { return _backEnd.get(); }

    /// `level`: the level number as text.
    void LevelStarted(std::string_view level);
    /// `properties`: an object of extra values, or null for none.
    void LevelFinished(bool completed, float score, std::string_view level,
                       const nlohmann::json& properties = nullptr);

private:
    void Send(const AnalyticsReport& report);

    std::unique_ptr<IAnalyticsBackEnd> _backEnd;
};

} // namespace platform::analytics

/*
 * Captures log lines in memory by hanging an extra sink on the shared logger for the lifetime of a
 * LogRecorder. The logger filters by level first, then the sink stores the level and text, which
 * Records and Messages read back.
 */
#include "platform/log/LogRecorder.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace platform::log {

spdlog::logger& Logger();

namespace {
// Folds spdlog's finer levels into the four of Level: trace counts as Debug and critical as Error.
Level FromSpdlog(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
        return Level::Debug;
    case spdlog::level::warn:
        return Level::Warning;
    case spdlog::level::err:
    case spdlog::level::critical:
        return Level::Error;
    default:
        return Level::Info;
    }
}
} // namespace

struct LogRecorder::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<LogRecord> Records;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The text is copied because the payload is only a view of the caller's message.
        Records.push_back(
            LogRecord{FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogRecorder::LogRecorder() : _sink(std::make_shared<Sink>()) {
    Logger().sinks().push_back(_sink);
}

LogRecorder::~LogRecorder() {
    auto& sinks = Logger().sinks();
    // Removes this recorder's own sink by pointer, so other sinks and other recorders stay
    // attached.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

// The reference is to the live list, which grows with later messages; an iterator into it can be
// invalidated by the next logged line.
const std::vector<LogRecord>& LogRecorder::Records() const {
    return _sink->Records;
}

std::vector<std::string> LogRecorder::Messages(Level level) const {
    std::vector<std::string> messages;
    for (const LogRecord& record : _sink->Records) {
        if (record.Severity == level) messages.push_back(record.Message);
    }
    return messages;
}

} // namespace platform::log

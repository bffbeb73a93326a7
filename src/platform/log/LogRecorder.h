#pragma once

#include "platform/log/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::log {

/// One line as the logger received it.
struct LogRecord {
    Level Severity;
    std::string Message;
};

/// The test back end of the log: while it lives, every line that passes the logger's level is
/// also recorded here, exactly as written. Main thread only.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<LogRecord>& Records() const;
    /// The messages of the given level, in order.
    std::vector<std::string> Messages(Level level) const;

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

} // namespace platform::log

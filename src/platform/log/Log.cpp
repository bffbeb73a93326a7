#include "platform/log/Log.h"

#include "platform/trace/Trace.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <string>

namespace platform::log {

namespace {

spdlog::level::level_enum ToSpdlog(Level level) {
    switch (level) {
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeDefault() {
    auto logger =
        std::make_shared<spdlog::logger>("bx", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("%^[%l]%$ %v");
    logger->set_level(spdlog::level::info);
    return logger;
}

} // namespace

// Shared with LogRecorder, which adds its sink to the same logger.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = MakeDefault();
    return *logger;
}

bool Log::Configure(const LogSettings& settings) {
    spdlog::logger& logger = Logger();
    auto& sinks = logger.sinks();
    sinks.clear();
    if (settings.Console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    bool ok = true;
    if (!settings.File.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(settings.File.string()));
        } catch (const spdlog::spdlog_ex& e) {
            std::fprintf(stderr, "[error] cannot open the log file %s: %s\n", settings.File.c_str(),
                         e.what());
            ok = false;
        }
    }
    logger.set_pattern("%^[%l]%$ %v");
    logger.set_level(ToSpdlog(settings.MinLevel));
    return ok;
}

void Log::Write(Level level, std::string_view message) {
    spdlog::logger& logger = Logger();
    // The string_view overload writes the text as it is: braces in a message are not a format.
    logger.log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
    if (level == Level::Warning || level == Level::Error) {
        Trace::Get().Emit("log", {{"level", level == Level::Warning ? "warning" : "error"},
                                  {"message", std::string(message)}});
    }
}

} // namespace platform::log

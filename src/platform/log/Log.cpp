/*
 * Keeps one spdlog logger for the process and sends each message to it, unchanged, through
 * Log::Write. The sinks decide how the text looks: ConsoleSink strips the rich-text tags on the
 * way to stderr, while the file sink gets the message as written. Log::Configure swaps the sinks
 * inside that same logger object, so a reference obtained from Logger() stays usable afterwards.
 * Warnings and errors also go from Write to the event trace, whatever the logger's level.
 */
#include "platform/log/Log.h"

#include "platform/trace/Trace.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/sink.h>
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
    // Reached only by a value outside the four enumerators.
    return spdlog::level::info;
}

// The coloured stderr sink, fed each message without its rich-text tags.
class ConsoleSink final : public spdlog::sinks::sink {
public:
    void log(const spdlog::details::log_msg& msg) override {
        const std::string plain = StripRichText(std::string_view(msg.payload.data(), msg.payload.size()));
        // The payload is a view, so plain must stay alive until the inner sink returns. Only this
        // copy is repointed; other sinks on the logger still get the tags.
        spdlog::details::log_msg copy = msg;
        copy.payload = spdlog::string_view_t(plain.data(), plain.size());
        _inner->log(copy);
    }
    void flush() override { _inner->flush(); }
    void set_pattern(const std::string& pattern) override { _inner->set_pattern(pattern); }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
        _inner->set_formatter(std::move(formatter));
    }

private:
    std::shared_ptr<spdlog::sinks::sink> _inner = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
};

std::shared_ptr<spdlog::logger> MakeDefault() {
    auto logger = std::make_shared<spdlog::logger>("bx", std::make_shared<ConsoleSink>());
    logger->set_pattern("%^[%l]%$ %v");
    logger->set_level(spdlog::level::info);
    return logger;
}

} // namespace

// Drops recognised tags whether or not they are paired, and copies everything else one character
// at a time. For example "<color=red>Hi</color> a<b" skips 11 characters, keeps "Hi", skips 8 and
// keeps " a<b", giving "Hi a<b".
std::string StripRichText(std::string_view text) {
    static constexpr std::string_view exact[] = {"</color>", "<b>", "</b>", "<i>", "</i>", "</size>"};
    static constexpr std::string_view valued[] = {"<color=", "<size="};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i);
            std::size_t skip = 0;
            for (std::string_view tag : exact)
                if (rest.starts_with(tag)) skip = tag.size();
            for (std::string_view tag : valued) {
                const std::size_t close = rest.find('>');
                // A tag with a value must close before another '<' begins. In "<color=<b>x" the
                // first '<' is therefore plain text and only "<b>" goes, leaving "<color=x".
                if (skip == 0 && rest.starts_with(tag) && close != std::string_view::npos &&
                    rest.substr(0, close).find('<', 1) == std::string_view::npos)
                    skip = close + 1;
            }
            if (skip > 0) {
                i += skip;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Shared with LogRecorder, which adds its sink to the same logger.
spdlog::logger& Logger() {
    // Made on the first call, so messages logged before Configure already reach the console.
    static std::shared_ptr<spdlog::logger> logger = MakeDefault();
    return *logger;
}

bool Log::Configure(const LogSettings& settings) {
    spdlog::logger& logger = Logger();
    auto& sinks = logger.sinks();
    sinks.clear();
    if (settings.Console) sinks.push_back(std::make_shared<ConsoleSink>());
    bool ok = true;
    if (!settings.File.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(settings.File.string()));
        } catch (const spdlog::spdlog_ex& e) {
            // Written straight to stderr, so the failure shows even when the console sink is off.
            std::fprintf(stderr, "[error] cannot open the log file %s: %s\n", settings.File.c_str(),
                         e.what());
            ok = false;
        }
    }
    // Must follow the sink changes: spdlog hands the pattern to the sinks present at the time of
    // the call.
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

#pragma once
// The game's log: a process-wide spdlog logger named "bx". Messages are kept exactly as given,
// rich-text colour tags included, because the texts themselves are part of the game's contract:
// the trace, a log file and recorders get them as written. Only the console, read by people,
// shows them without the tags. Warnings and errors are also written to the event trace.

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

struct LogSettings {
    Level MinLevel = Level::Info;
    bool Console = true;             // coloured lines on stderr
    std::filesystem::path File = {}; // also append to this file when not empty
};

/// `text` without its rich-text tags (<color=...>, </color>, <b>, </b>, <i>, </i>, <size=...>,
/// </size>); anything else in angle brackets stays.
std::string StripRichText(std::string_view text);

class Log {
public:
    /// Rebuilds the logger's sinks from `settings`; the default is Info and above on stderr.
    /// False (and an error on stderr) when the file cannot be opened; the console sink stays.
    static bool Configure(const LogSettings& settings);

    static void Write(Level level, std::string_view message);
    static void Debug(std::string_view message) { Write(Level::Debug, message); }
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }

    /// Formatting forms, e.g. Log::Warning("no level {} in {}", id, path).
    template <class Arg, class... Args>
    static void Info(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        Write(Level::Info, fmt::format(format, std::forward<Arg>(arg), std::forward<Args>(args)...));
    }
    template <class Arg, class... Args>
    static void Warning(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        Write(Level::Warning, fmt::format(format, std::forward<Arg>(arg), std::forward<Args>(args)...));
    }
    template <class Arg, class... Args>
    static void Error(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        Write(Level::Error, fmt::format(format, std::forward<Arg>(arg), std::forward<Args>(args)...));
    }
};

} // namespace platform::log

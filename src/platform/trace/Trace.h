#pragma once
// The game's event trace: one JSON object per line, {"frame":F,"time":T,"event":"...",...}.
// Tests and the automatic player read it to see what the game did, so every module writes its
// events through this one process-wide sink instead of opening files of its own.
//
// The trace is the record of a run, and a record cut short without a word is worse than none: a
// line that cannot be written whole closes the trace, cuts the file back to its last whole line
// and leaves an error for the application loop, which ends the run on it. Text from outside the
// game (folder names, names read from a damaged store) may not be UTF-8; it is written escaped
// rather than making a line impossible to write.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// `text` with every byte that is not part of a well-formed UTF-8 sequence (stray continuation
/// bytes, cut sequences, overlong forms, surrogates, beyond U+10FFFF) written as the four
/// characters `\xHH` (lower-case hex); valid text comes back unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

class Trace {
public:
    /// The process-wide trace; closed (every Emit is a no-op) until Open succeeds.
    static Trace& Get();

    ~Trace();

    /// Opens (truncates) the file; false, with GetError set, when it cannot be opened for writing.
    bool Open(const std::string& path);
    /// Closes the file; a close that reports an error is a failure like a failed write.
    void Close();
    bool IsOpen() const { return _fd >= 0; }

    /// True once a line could not be written whole (full disk, file size limit, /dev/full); the
    /// trace is then closed and ends with the last line that was written whole. Open clears it.
    bool HasFailed() const { return _failed; }
    /// One line naming the file and why it could not be opened or written; "" when all is well.
    const std::string& GetError() const { return _error; }

    /// The application loop stamps every following event with this frame and scaled game time.
    void SetClock(std::int64_t frame, double time) {
        _frame = frame;
        _time = time;
    }

    /// Writes {"frame":..,"time":..,"event":event} merged with the members of `fields` (an object).
    /// Never throws for the text it is given: strings and keys that are not UTF-8 are escaped.
    void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

private:
    void Fail(const char* what, int error);

    int _fd = -1;
    std::string _path;
    std::string _error;
    bool _failed = false;
    std::int64_t _whole = 0; // bytes of whole lines written so far
    std::int64_t _frame = 0;
    double _time = 0.0;
};

} // namespace platform

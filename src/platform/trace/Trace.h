#pragma once
// The game's event trace: one JSON object per line, {"frame":F,"time":T,"event":"...",...}.
// Tests and the automatic player read it to see what the game did, so every module writes its
// events through this one process-wide sink instead of opening files of its own.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace platform {

class Trace {
public:
    /// The process-wide trace; closed (every Emit is a no-op) until Open succeeds.
    static Trace& Get();

    /// Opens (truncates) the file; false when it cannot be written.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return _out.is_open(); }

    /// The application loop stamps every following event with this frame and scaled game time.
    void SetClock(std::int64_t frame, double time) {
        _frame = frame;
        _time = time;
    }

    /// Writes {"frame":..,"time":..,"event":event} merged with the members of `fields` (an object).
    void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

private:
    std::ofstream _out;
    std::int64_t _frame = 0;
    double _time = 0.0;
};

} // namespace platform

#include "platform/trace/Trace.h"

namespace platform {

Trace& Trace::Get() {
    static Trace trace;
    return trace;
}

bool Trace::Open(const std::string& path) {
    Close();
    _out.open(path, std::ios::out | std::ios::trunc);
    return _out.is_open();
}

void Trace::Close() {
    if (_out.is_open()) _out.close();
}

void Trace::Emit(std::string_view event, const nlohmann::json& fields) {
    if (!_out.is_open()) return;
    nlohmann::ordered_json line;
    line["frame"] = _frame;
    line["time"] = _time;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    }
    // Flushed per line so a killed run still leaves a readable trace up to its last event.
    _out << line.dump() << '\n';
    _out.flush();
}

} // namespace platform

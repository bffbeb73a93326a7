#pragma once
// Opens the process-wide trace on a scratch file for the life of a test and reads its events back.

#include "platform/trace/Trace.h"
#include "support/ScratchDir.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace support {

class TraceCapture {
public:
    TraceCapture() : _file(_dir / "trace.jsonl") { platform::Trace::Get().Open(_file.string()); }
    ~TraceCapture() { platform::Trace::Get().Close(); }

    /// Every event written so far with the given "event" name, in order.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> events;
        std::ifstream in(_file);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (event.value("event", "") == name) events.push_back(std::move(event));
        }
        return events;
    }

private:
    ScratchDir _dir{"bx-trace"};
    std::filesystem::path _file;
};

} // namespace support

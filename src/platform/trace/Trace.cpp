#include "platform/trace/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when there is none; the same
// rules the JSON writer checks, so escaped text always dumps.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Makes every string and key in `value` valid UTF-8, copying only what needs it.
void EscapeStrings(nlohmann::ordered_json& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (!IsValidUtf8(text)) text = EscapeInvalidUtf8(text);
    } else if (value.is_array()) {
        for (auto& item : value)
            EscapeStrings(item);
    } else if (value.is_object()) {
        bool keysValid = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            keysValid = keysValid && IsValidUtf8(it.key());
            EscapeStrings(it.value());
        }
        if (!keysValid) {
            nlohmann::ordered_json escaped = nlohmann::ordered_json::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                escaped[EscapeInvalidUtf8(it.key())] = std::move(it.value());
            value = std::move(escaped);
        }
    }
}

} // namespace

std::string EscapeInvalidUtf8(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = SequenceLength(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

Trace& Trace::Get() {
    static Trace trace;
    return trace;
}

Trace::~Trace() {
    if (_fd >= 0) ::close(_fd);
}

bool Trace::Open(const std::string& path) {
    Close();
    _path = path;
    _error.clear();
    _failed = false;
    _whole = 0;
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _error = "cannot write the trace file " + EscapeInvalidUtf8(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Trace::Close() {
    if (_fd < 0) return;
    const int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail("cannot finish the trace file ", errno);
}

void Trace::Fail(const char* what, int error) {
    _failed = true;
    _error = what + EscapeInvalidUtf8(_path) + ": " + std::strerror(error);
    if (_fd >= 0) {
        // A reader of the trace stops at the last whole line; a half line is taken back where the
        // file allows it (not on a pipe or a device).
        [[maybe_unused]] const int cut = ::ftruncate(_fd, static_cast<off_t>(_whole));
        ::close(_fd);
        _fd = -1;
    }
}

void Trace::Emit(std::string_view event, const nlohmann::json& fields) {
    if (_fd < 0) return;
    nlohmann::ordered_json line;
    line["frame"] = _frame;
    line["time"] = _time;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    }
    EscapeStrings(line);
    std::string text = line.dump();
    text += '\n';
    // Written straight to the file, line by line, so a killed run still leaves a readable trace
    // up to its last event, and a full disk is seen at the line it stops.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write the trace file ", n < 0 ? errno : ENOSPC);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    _whole += static_cast<std::int64_t>(text.size());
}

} // namespace platform

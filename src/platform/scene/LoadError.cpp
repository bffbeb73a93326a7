/*
 * Reads and parses JSON files, and turns failures into LoadExceptions that carry a file name, a
 * JSON pointer and a message. ReadJsonFile loads the text and hands it to ParseJson, which runs
 * the parser with a callback that follows the nesting and rejects repeated keys. The JoinPointer
 * overloads build the pointers one step at a time. Syntax errors have an empty pointer, because
 * the parser's message already gives the line and column.
 */
#include "platform/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace platform::scene {

std::string LoadError::ToString() const {
    return File + "#" + Pointer + ": " + Message;
}

void ThrowLoadError(const std::string& file, const std::string& pointer, const std::string& message) {
    throw LoadException(LoadError{file, pointer, message});
}

namespace {

// The parser keeps the last of two equal keys without a word; a designer who wrote a field twice
// meant one of them, so it is an error at the second. Tracks where the parser is, for the pointer.
class DuplicateKeyCheck {
public:
    // Keeps only the address of the name, so the string must outlive the parse.
    explicit DuplicateKeyCheck(const std::string& displayName) : _file(&displayName) {}

    // Called by the parser as it goes. For {"a":[1,{"b":2,"b":3}]} the second "b" finds three
    // frames, key "a", index 1 and key "b", and is reported at "/a/1/b". Returning true keeps the
    // parsed value; false would drop it.
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
            _frames.push_back({true, {}, {}, 0});
            break;
        case Event::array_start:
            _frames.push_back({false, {}, {}, 0});
            break;
        case Event::key: {
            Frame& top = _frames.back();
            // Set before the duplicate test so that the pointer in the error ends in the repeated
            // key.
            top.Key = parsed.get<std::string>();
            if (!top.Keys.insert(top.Key).second)
                ThrowLoadError(*_file, Pointer(),
                               "the key \"" + top.Key + "\" is written twice in this object");
            break;
        }
        case Event::object_end:
        case Event::array_end:
            // The closed container is itself an element of its parent, so its frame goes first and
            // then the parent's index moves on.
            _frames.pop_back();
            Advance();
            break;
        case Event::value:
            Advance();
            break;
        }
        return true;
    }

private:
    struct Frame {
        bool IsObject;
        std::set<std::string> Keys;
        std::string Key;
        std::size_t Index;
    };
    void Advance() {
        // Only arrays count positions. The frame list is empty once the outermost value is
        // complete.
        if (!_frames.empty() && !_frames.back().IsObject) ++_frames.back().Index;
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& f : _frames)
            pointer = f.IsObject ? JoinPointer(pointer, f.Key) : JoinPointer(pointer, f.Index);
        return pointer;
    }

    const std::string* _file;
    std::vector<Frame> _frames;
};

} // namespace

nlohmann::json ParseJson(std::string_view text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), DuplicateKeyCheck(displayName));
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own text says where ("at line 3, column 7") and what it expected.
        std::string what = e.what();
        // Drops the library's bracketed prefix. This handler must stand before the one for the
        // base class, which would otherwise catch parse errors too.
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        ThrowLoadError(displayName, "", "malformed JSON: " + what);
    } catch (const nlohmann::json::exception& e) {
        // The parser also throws other kinds, e.g. a number too large for any type (out_of_range).
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        ThrowLoadError(displayName, "", "malformed JSON: " + what);
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    std::error_code ec;
    // With the error_code overload a failed lookup returns false instead of throwing, so it ends
    // in this message, as does a path that names a folder.
    if (!std::filesystem::is_regular_file(path, ec)) ThrowLoadError(displayName, "", "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowLoadError(displayName, "", "file cannot be read");
    std::ostringstream text;
    // An empty file gives empty text, which ParseJson then reports as malformed.
    text << in.rdbuf();
    return ParseJson(text.str(), displayName);
}

// Integers and floats are worded differently so that 1.5 in an int field reads "expected an
// integer, got a number".
std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

// Escapes the two characters that are special in a JSON pointer: the member "a/b~c" is appended as
// "/a~1b~0c". Working character by character avoids escaping the new "~" again.
std::string JoinPointer(const std::string& pointer, std::string_view member) {
    std::string out = pointer;
    out += '/';
    for (char c : member) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JoinPointer(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

} // namespace platform::scene

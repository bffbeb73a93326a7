/*
 * Reads a text script into a list of timed commands and replays it into the input state. Load
 * reads the file and passes its text to Parse, which checks line by line and stops at the first
 * bad one, naming it in the error. Poll walks the list with a cursor that only moves forward, so
 * each command is delivered once. A key tap spans two polls: pressed in one, released at the start
 * of the next.
 */
#include "platform/input/ScriptedInputSource.h"

#include "platform/text/Chars.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform::input {
namespace {

// The words are views into the script text, not copies, so they are valid only while that text
// lives; Parse relies on this to join neighbouring words into one key name. A '\r' counts as a
// blank, so Windows line ends make no difference.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The number reader takes "nan" and "inf" too; neither is a moment or a place on the display.
bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = platform::text::FromChars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text, so "0.5s" is refused rather than read as 0.5.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// A coordinate is kept as a float: a value beyond its range (1e39) would become infinite.
bool ParseCoordinate(std::string_view text, float& out) {
    double value = 0.0;
    if (!ParseDouble(text, value)) return false;
    out = static_cast<float>(value);
    return std::isfinite(out);
}

// Builds "<before>'<word>'<after>" by appending (string operator+ chains trip a GCC 12 false warning).
std::string Quoted(const char* before, std::string_view word, const char* after) {
    std::string text(before);
    text += '\'';
    text.append(word);
    text += '\'';
    text += after;
    return text;
}

} // namespace

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the input script";
        return nullptr;
    }
    std::ostringstream text;
    // An empty file gives empty text, which parses to a source without commands that is finished
    // from the start.
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Parse(std::string_view text,
                                                                const std::string& name, std::string& error) {
    auto source = std::make_unique<ScriptedInputSource>();
    int lineNumber = 0;
    std::size_t pos = 0;
    // The <= lets the text after the last newline be read even when it is empty; such a line has
    // no words and is skipped. With "a\n" pos goes 0, 2, 3, and 3 is past the size of 2, which
    // ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The comment is cut off before the split, so a '#' right after a word ends that word too.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = SplitWords(line);
        if (words.empty()) continue;
        // The nullptr becomes an empty unique_ptr at each return, and the commands read so far are
        // discarded with the source.
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return nullptr;
        };
        if (words.size() < 2)
            return fail("expected '<time> <press|move|release|key|keydown|keyup|focus lost|background> ...'");

        Command command;
        command.Line = lineNumber;
        std::string_view when = words[0];
        // "30f" becomes frame 30; a lone "f" leaves empty text, which ParseDouble refuses.
        if (!when.empty() && when.back() == 'f') {
            command.IsFrame = true;
            when.remove_suffix(1);
        }
        if (!ParseDouble(when, command.At) || command.At < 0.0)
            return fail(Quoted("bad time ", words[0], " (seconds like 0.5, or frames like 30f)"));

        const std::string_view verb = words[1];
        if (verb == "press" || verb == "move" || verb == "release") {
            command.What = verb == "press" ? Action::Press : verb == "move" ? Action::Move : Action::Release;
            float x = 0.0f, y = 0.0f;
            if (words.size() != 4 || !ParseCoordinate(words[2], x) || !ParseCoordinate(words[3], y))
                return fail(Quoted("", verb, " needs two pixel coordinates: X Y"));
            command.Position = {x, y};
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            command.What = verb == "key" ? Action::Key : verb == "keydown" ? Action::KeyDown : Action::KeyUp;
            if (words.size() < 3) return fail(Quoted("", verb, " needs one key name"));
            // The rest of the line is the name: "AC Back" is one key.
            const std::string_view name(
                words[2].data(),
                static_cast<std::size_t>(words.back().data() + words.back().size() - words[2].data()));
            // The name keeps the spacing of the script, so "AC" and "Back" with two spaces between
            // them is an unknown key.
            auto key = TryParseKey(name);
            if (!key) return fail(Quoted("unknown key ", name, ""));
            command.KeyCode = *key;
        } else if (verb == "focus") {
            if (words.size() != 3 || words[2] != "lost") return fail("expected 'focus lost'");
            command.What = Action::FocusLost;
        } else if (verb == "background") {
            if (words.size() != 2) return fail("background takes nothing after it");
            command.What = Action::Background;
        } else {
            return fail(Quoted("unknown command ", verb, ""));
        }
        source->_commands.push_back(command);
    }
    return source;
}

void ScriptedInputSource::Poll(InputState& state, const InputClock& clock) {
    // Keys tapped in the last poll go up before new commands run, so a key tapped again in this
    // frame is seen as up and gives a fresh press edge.
    for (Key key : _tapKeys)
        state.ReleaseKey(key);
    _tapKeys.clear();
    // A small tolerance so "0.5" lands on the frame whose summed 1/60 steps give 0.49999...
    constexpr double Tolerance = 1e-6;
    while (_next < _commands.size()) {
        const Command& c = _commands[_next];
        const bool due =
            c.IsFrame ? static_cast<double>(clock.Frame) + Tolerance >= c.At : clock.Time + Tolerance >= c.At;
        // Stops at the first command that is not due, even if later ones are: a line at 1.0
        // written after a line at 2.0 waits until 2.0, and then both run in the same poll.
        if (!due) break;
        switch (c.What) {
        case Action::Press:
            state.PressPointer(c.Position);
            break;
        case Action::Move:
            state.MovePointer(c.Position);
            break;
        case Action::Release:
            state.ReleasePointer(c.Position);
            break;
        case Action::Key:
            state.PressKey(c.KeyCode);
            _tapKeys.push_back(c.KeyCode);
            break;
        case Action::KeyDown:
            state.PressKey(c.KeyCode);
            break;
        case Action::KeyUp:
            state.ReleaseKey(c.KeyCode);
            break;
        case Action::FocusLost:
            state.LoseFocus();
            break;
        case Action::Background:
            state.EnterBackground();
            break;
        }
        ++_next;
    }
}

} // namespace platform::input

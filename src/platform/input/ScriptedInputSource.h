#pragma once
// A timed input script, so tests and recorded runs drive the game through input only.
//
// One command a line; blank lines and text after '#' are ignored:
//   0.50 press 540 300      at 0.5 s since the start, press at display pixel (540, 300)
//   0.60 move 600 300
//   0.70 release 600 300
//   45f press 100 200       a time ending in 'f' is a frame number (0 = first frame)
//   1.25 key A              key A goes down (and up again) in that frame
//   1.25 keydown Space / 1.30 keyup Space   for a held key
//   2.00 key AC Back        a key name may hold spaces (the phone's back key)
//   3.00 focus lost         the window loses the focus (everything held is dropped)
//   3.50 background         the system puts the application in the background
// Seconds are unscaled (a paused game still takes its taps); headless runs advance them by the
// fixed frame time, so a script lands on the same frames every run. Coordinates are display
// pixels with the origin at the bottom-left corner. Lines run in file
// order: each waits for its time and for the line before it, so several lines may fall into one
// frame (a press and a release in one frame give both edges).

#include "platform/input/IInputSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input {

class ScriptedInputSource final : public IInputSource {
public:
    enum class Action { Press, Move, Release, Key, KeyDown, KeyUp, FocusLost, Background };

    struct Command {
        bool IsFrame = false; ///< At counts frames instead of seconds
        double At = 0.0;
        Action What = Action::Press;
        glm::vec2 Position{0.0f, 0.0f};
        platform::input::Key KeyCode = platform::input::Key::None;
        int Line = 0;
    };

    /// Reads the script file; on failure returns null and sets `error` to "FILE:LINE: reason".
    static std::unique_ptr<ScriptedInputSource> Load(const std::string& path, std::string& error);
    /// Parses script text; `name` is used in error messages.
    static std::unique_ptr<ScriptedInputSource> Parse(std::string_view text, const std::string& name,
                                                      std::string& error);

    void Poll(InputState& state, const InputClock& clock) override;

    /// Every command has been delivered.
    bool IsFinished() const { return _next >= _commands.size(); }
    const std::vector<Command>& GetCommands() const { return _commands; }

private:
    std::vector<Command> _commands;
    std::size_t _next = 0;
    std::vector<platform::input::Key> _tapKeys; // pressed by "key": released next frame
};

} // namespace platform::input

#pragma once

#include "platform/input/Key.h"
#include "platform/scene/Component.h"

#include <string>

namespace utils {

/// Developer aid: a press of HotKey captures the frame to "./Screenshot-<seconds since start>.png"
/// in the working directory.
class Myscreenshot_v3 final : public platform::scene::Component {
public:
    platform::input::Key HotKey = platform::input::Key::A;

    void Awake() override;
    void Update() override;
    /// Written in files as the key's name ("A", "F12").
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The file name for a capture at `seconds` since start-up.
    static std::string FileName(float seconds);

private:
    std::string _badKey; ///< a HotKey name from a file that names no key
};

} // namespace utils

/*
 * Requests a screenshot when a configurable key goes down. Fields converts the key to and from its
 * name; a name that does not parse is kept in _badKey until Awake logs it. Update polls the key
 * and, on a press, passes one file name to both the renderer and the trace.
 */
#include "utils/Myscreenshot_v3.h"

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/trace/Trace.h"

#include <fmt/format.h>

namespace utils {

std::string Myscreenshot_v3::FileName(float seconds) {
    // The shortest text that reads back as the same float: fractional seconds included.
    return fmt::format("./Screenshot-{}.png", seconds);
}

void Myscreenshot_v3::Fields(platform::scene::FieldVisitor& v) {
    // Starts from the current key's name, so a visitor that leaves the value alone parses back to
    // the same key.
    std::string name(platform::input::GetKeyName(HotKey));
    v.Field("HotKey", name);
    if (const auto key = platform::input::TryParseKey(name)) {
        HotKey = *key;
        _badKey.clear();
    } else {
        // HotKey keeps its previous value here, which is the key Awake reports as still in use.
        _badKey = name;
    }
}

void Myscreenshot_v3::Awake() {
    if (_badKey.empty()) return;
    platform::log::Log::Error("Myscreenshot_v3 on \"{}\": HotKey \"{}\" names no key; the hot key stays {}",
                              GetGameObject().GetName(), _badKey, platform::input::GetKeyName(HotKey));
}

void Myscreenshot_v3::Update() {
    platform::app::Engine& engine = GetEngine();
    auto* input = engine.TryGetSubsystem<platform::input::components::InputSystem>();
    if (!input || !input->GetState().GetKeyDown(HotKey)) return;
    // Unscaled time keeps advancing while game time is paused, so captures taken during a pause
    // still get different names.
    const std::string file = FileName(engine.GetClock().GetUnscaledTime());
    if (auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>())
        render->RequestCapture(file);
    platform::Trace::Get().Emit("capture", {{"file", file}});
    platform::log::Log::Info("ScreenShot created");
}

} // namespace utils

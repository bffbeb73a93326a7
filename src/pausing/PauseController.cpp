#include "pausing/PauseController.h"

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/trace/Trace.h"
#include "states/StateComponents.h"
#include "ui/ECSUIScreen.h"
#include "ui/ScreenComponents.h"

namespace pausing {

std::string_view GetReasonName(PauseReason why) {
    switch (why) {
    case PauseReason::Button:
        return "button";
    case PauseReason::Key:
        return "key";
    case PauseReason::Focus:
        return "focus";
    case PauseReason::Background:
        return "background";
    }
    return "button";
}

void PauseController::RequestPause(PauseReason why) {
    _request = Request::Pause;
    _requestReason = why;
}

void PauseController::RequestResume(PauseReason why) {
    _request = Request::Resume;
    _requestReason = why;
}

bool PauseController::IsRoundInPlay() const {
    ecs::World* world = _world.TryGet();
    return world && world->GetPool<states::GamePlayState>().Count() > 0;
}

ui::ECSUIScreen* PauseController::TryGetPauseScreen(bool active) {
    ecs::World* world = _world.TryGet();
    if (!world) return nullptr;
    ecs::Pool<ui::UIScreen>& screens = world->GetPool<ui::UIScreen>();
    for (std::uint32_t i = 0; i < screens.Count(); ++i) {
        ui::UIScreen& record = screens.At(screens.Entities()[i]);
        if (record.Layer != PauseLayer || record.ID != PauseScreen) continue;
        ui::ECSUIScreen* screen = record.Screen.TryGet();
        if (screen) record.Active = active;
        return screen;
    }
    return nullptr;
}

bool PauseController::IsPauseScreenUp() const {
    ecs::World* world = _world.TryGet();
    if (!world) return false;
    ecs::Pool<ui::UIScreen>& screens = world->GetPool<ui::UIScreen>();
    for (std::uint32_t i = 0; i < screens.Count(); ++i) {
        const ui::UIScreen& record = screens.At(screens.Entities()[i]);
        if (record.Layer == PauseLayer && record.ID == PauseScreen) return record.Active;
    }
    return false;
}

void PauseController::Pause(PauseReason why) {
    if (_paused || !IsRoundInPlay()) return;
    // Without its screen a pause could only be left by a key; the screen is asked for as soon as
    // the play screen exists, so this is at most the first frame of the first round.
    ui::ECSUIScreen* screen = TryGetPauseScreen(true);
    if (!screen) return;
    _paused = true;
    _engine->GetClock().SetPaused(true);
    screen->Show();
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit("pause", {{"op", "on"}, {"why", GetReasonName(why)}});
}

void PauseController::Resume(PauseReason why) {
    if (!_paused) return;
    _paused = false;
    _engine->GetClock().SetPaused(false);
    if (ui::ECSUIScreen* screen = TryGetPauseScreen(false)) screen->Hide();
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit("pause", {{"op", "off"}, {"why", GetReasonName(why)}});
}

void PauseController::BeginFrame() {
    const Request request = _request;
    _request = Request::None;
    if (request == Request::Pause) Pause(_requestReason);
    if (request == Request::Resume) Resume(_requestReason);
    // A world that went away while paused (its scene unloaded) leaves nothing to resume into.
    if (_paused && !_world.IsLive()) Resume(PauseReason::Button);
    // The pause screen is asked for once, when play first starts; whenever it is up without a
    // pause, it goes.
    if (!_paused && IsPauseScreenUp())
        if (ui::ECSUIScreen* screen = TryGetPauseScreen(false)) screen->Hide();

    const auto* input = _engine->TryGetSubsystem<platform::input::components::InputSystem>();
    if (!input) return;
    const platform::input::InputState& state = input->GetState();
    const bool focus = state.GetFocusLost(), background = state.GetEnteringBackground();
    if (focus || background) platform::prefs::Prefs::Get().Flush();
    if (background) Pause(PauseReason::Background);
    if (focus) Pause(PauseReason::Focus);
    if (state.GetKeyDown(platform::input::Key::Escape) || state.GetKeyDown(platform::input::Key::AcBack)) {
        // The key that closes the pause screen is not also the one that opens it again.
        if (_paused && !focus && !background)
            Resume(PauseReason::Key);
        else
            Pause(PauseReason::Key);
    }
}

PauseController& InstallPause(platform::app::Engine& engine) {
    if (auto* existing = engine.TryGetSubsystem<PauseController>()) return *existing;
    return engine.AddSubsystem(std::make_unique<PauseController>(engine));
}

} // namespace pausing

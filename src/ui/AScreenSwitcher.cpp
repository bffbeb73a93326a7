/*
 * Passes control along a screen's show and hide chains: a switcher does its step, then asks its
 * screen for the entry after its own index and runs that. The screen holds the chains and the
 * lock, so a switcher with no screen simply ends the run. The static helpers walk up the object
 * tree to work out whether a step cuts a button off from taps.
 */
#include "ui/AScreenSwitcher.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/ECSUIScreen.h"

namespace ui {

void AScreenSwitcher::Init(ECSUIScreen& screen) {
    _uiScreen = platform::scene::Ref<ECSUIScreen>(&screen);
}

ECSUIScreen* AScreenSwitcher::UiScreen() const {
    return _uiScreen.TryGet();
}

void AScreenSwitcher::ShowNext(int current) {
    ECSUIScreen* screen = UiScreen();
    if (!screen) return;
    // In a chain of two, `current` 0 runs index 1; `current` 1 looks for index 2, gets nullptr and
    // reports the chain as done. An unset entry also gives nullptr, so the chain ends there and
    // later entries do not run.
    if (AScreenSwitcher* next = screen->Next(screen->ShowSwitchersChain(), current))
        next->Show(current + 1);
    else
        screen->OnShowChainDone();
}

void AScreenSwitcher::HideNext(int current) {
    ECSUIScreen* screen = UiScreen();
    if (!screen) return;
    // Unlike showing, running out of entries here tells the screen nothing.
    if (AScreenSwitcher* next = screen->Next(screen->HideSwitchersChain(), current)) next->Hide(current + 1);
}

void AScreenSwitcher::LockChain() {
    if (ECSUIScreen* screen = UiScreen()) screen->LockSwithcer(*this);
}

void AScreenSwitcher::UnlockChain() {
    // Passing false skips StopChain, so a step that releases the lock as it finishes does not stop
    // itself.
    if (ECSUIScreen* screen = UiScreen()) screen->UnlockSwithcer(false);
}

const platform::ui::components::Canvas*
AScreenSwitcher::FindCanvasOf(const platform::scene::GameObject& object) {
    // The walk starts at the object itself, so a nested canvas wins over an outer one.
    for (const platform::scene::Transform* t = &object.GetTransform(); t; t = t->TryGetParent())
        if (const auto* canvas = t->GetGameObject().TryGetComponent<platform::ui::components::Canvas>())
            return canvas;
    return nullptr;
}

bool AScreenSwitcher::IsRaycasterOf(const platform::ui::components::GraphicRaycaster* raycaster,
                                    const platform::scene::GameObject& object) {
    const auto* canvas = FindCanvasOf(object);
    // The pointer goes through the raycaster on a canvas's own object only.
    return raycaster && canvas && &raycaster->GetGameObject() == &canvas->GetGameObject();
}

bool AScreenSwitcher::IsAtOrAbove(const platform::scene::GameObject* above,
                                  const platform::scene::GameObject& object) {
    if (!above) return false;
    for (const platform::scene::Transform* t = &object.GetTransform(); t; t = t->TryGetParent())
        if (&t->GetGameObject() == above) return true;
    return false;
}

void AScreenSwitcher::Methods(platform::scene::MethodList& m) {
    // Show and Hide are overloaded; the casts pick the versions without an index, which start at
    // 0.
    m.Add("Show", static_cast<void (AScreenSwitcher::*)()>(&AScreenSwitcher::Show));
    m.Add("Hide", static_cast<void (AScreenSwitcher::*)()>(&AScreenSwitcher::Hide));
    m.Add("StopChain", &AScreenSwitcher::StopChain);
}

} // namespace ui

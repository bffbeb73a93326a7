#include "ui/AScreenSwitcher.h"

#include "platform/scene/TypeRegistry.h"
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
    if (AScreenSwitcher* next = screen->Next(screen->ShowSwitchersChain(), current)) next->Show(current + 1);
}

void AScreenSwitcher::HideNext(int current) {
    ECSUIScreen* screen = UiScreen();
    if (!screen) return;
    if (AScreenSwitcher* next = screen->Next(screen->HideSwitchersChain(), current)) next->Hide(current + 1);
}

void AScreenSwitcher::LockChain() {
    if (ECSUIScreen* screen = UiScreen()) screen->LockSwithcer(*this);
}

void AScreenSwitcher::UnlockChain() {
    if (ECSUIScreen* screen = UiScreen()) screen->UnlockSwithcer(false);
}

void AScreenSwitcher::Methods(platform::scene::MethodList& m) {
    m.Add("Show", static_cast<void (AScreenSwitcher::*)()>(&AScreenSwitcher::Show));
    m.Add("Hide", static_cast<void (AScreenSwitcher::*)()>(&AScreenSwitcher::Hide));
    m.Add("StopChain", &AScreenSwitcher::StopChain);
}

} // namespace ui

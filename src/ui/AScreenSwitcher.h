#pragma once
// One step of a screen's show or hide chain. A switcher does its work and then hands on to the
// next switcher of the same chain; switchers that take time hold the screen's lock while they run,
// so that a new show or hide cuts them short instead of two transitions fighting.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace ui {

class ECSUIScreen;

class AScreenSwitcher : public platform::scene::Component {
public:
    /// Stores the screen the switcher belongs to; done by the screen's Init.
    virtual void Init(ECSUIScreen& screen);
    /// Stops this switcher's running timed step, if any, leaving everything where it is.
    virtual void StopChain() {}
    /// Does this switcher's work for showing (`current`: its index in the show chain), then hands on.
    virtual void Show(int current) { ShowNext(current); }
    /// Does this switcher's work for hiding (`current`: its index in the hide chain), then hands on.
    virtual void Hide(int current) { HideNext(current); }
    /// Runs the next switcher of the show chain, if there is one.
    virtual void ShowNext(int current);
    /// Runs the next switcher of the hide chain, if there is one.
    virtual void HideNext(int current);

    /// Show(0) and Hide(0): run the chain from this switcher as if it were first.
    void Show() { Show(0); }
    void Hide() { Hide(0); }

    /// Takes the screen's lock (stopping the switcher that held it).
    void LockChain();
    /// Releases the screen's lock without stopping anything.
    void UnlockChain();

    /// The screen, or nullptr before Init (such a switcher hands on to nothing).
    ECSUIScreen* UiScreen() const;

    static void Methods(platform::scene::MethodList& m);

private:
    platform::scene::Ref<ECSUIScreen> _uiScreen;
};

} // namespace ui

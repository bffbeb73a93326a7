#pragma once
// One step of a screen's show or hide chain. A switcher does its work and then hands on to the
// next switcher of the same chain; switchers that take time hold the screen's lock while they run,
// so that a new show or hide cuts them short instead of two transitions fighting.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::scene {
class GameObject;
}
namespace platform::ui::components {
class Canvas;
class GraphicRaycaster;
} // namespace platform::ui::components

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

    // What a screen's load-time check asks of its hide chain (ECSUIScreen::FindTapLeak).
    /// Whether Hide hands on within the call; false for a step that takes time.
    virtual bool HandsOnAtOnceWhenHiding() const { return true; }
    /// Whether Hide, from its start, keeps taps from reaching `button`, an object of the screen.
    virtual bool StopsTapsWhenHiding(const platform::scene::GameObject& button) const {
        (void)button;
        return false;
    }

    static void Methods(platform::scene::MethodList& m);

    /// The canvas `object` is drawn and hit in: the nearest one at or above it, or nullptr.
    static const platform::ui::components::Canvas* FindCanvasOf(const platform::scene::GameObject& object);
    /// Whether `raycaster` is the one through which taps reach `object` (its canvas's raycaster).
    static bool IsRaycasterOf(const platform::ui::components::GraphicRaycaster* raycaster,
                              const platform::scene::GameObject& object);
    /// Whether `above` is `object` or one of its ancestors.
    static bool IsAtOrAbove(const platform::scene::GameObject* above,
                            const platform::scene::GameObject& object);

private:
    platform::scene::Ref<ECSUIScreen> _uiScreen;
};

} // namespace ui

#pragma once
// A full-size UI panel made from an object template. How it appears and disappears is data: two
// ordered chains of switchers, one run to show it and one to hide it. Extensions on the screen
// (buttons, counters) receive the world and the screen's entity when the screen is created.

#include "platform/ecs/World.h"
#include "platform/ecs/WorldRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/AScreenSwitcher.h"
#include "ui/AUIEntity.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

/// A place in a screen's file where its hide, once started, still lets a tap reach one of its
/// buttons: a JSON pointer relative to the screen component and what is wrong there.
struct TapLeak {
    std::string Pointer;
    std::string Message;
};

using SwitcherChain = std::vector<platform::scene::Ref<AScreenSwitcher>>;

class ECSUIScreen : public platform::scene::Component {
public:
    /// Identifier within the layer; set by Init (overwriting the file's value).
    int ID = 0;
    int Layer = 0;

    /// Initialises the chains, stores the world, stretches the screen over its parent and
    /// initialises the extensions; called once, right after the screen's object is made.
    virtual ECSUIScreen& Init(ecs::World& world, ecs::Entity entity, int id, int layer);
    /// Runs the show chain, then raises OnShow.
    virtual void Show();
    /// Raises OnHide, then runs the hide chain (the show chain when the hide chain is empty).
    virtual void Hide();
    /// Runs the show chain without raising an event.
    void Enable();
    /// Runs the hide chain without raising an event.
    void Disable();
    /// Posts a request to show this screen; nothing before Init.
    void ShowSelf();

    /// The first place where a hide that has started leaves one of the screen's buttons open to
    /// taps, or nothing. A button must take no tap once its screen is on its way out: a second
    /// tap on a result button would enter its state twice. Checked when a screens collection loads.
    std::optional<TapLeak> FindTapLeak() const;
    /// Called by the last switcher of the show chain when it is done (at once for an empty chain):
    /// the trace gets a `screen` event "shown" listing the buttons where the screen now shows them.
    void OnShowChainDone();

    void InitChain(SwitcherChain& chain);
    /// The switcher after index `current` of `chain`, or nullptr.
    AScreenSwitcher* Next(const SwitcherChain& chain, int current) const;
    /// Makes `switcher` the lock, stopping the switcher that held it.
    void LockSwithcer(AScreenSwitcher& switcher);
    /// Clears the lock; with `checkLock` the switcher that held it is stopped first.
    void UnlockSwithcer(bool checkLock);

    const SwitcherChain& ShowSwitchersChain() const { return _showSwitchersChain; }
    const SwitcherChain& HideSwitchersChain() const { return _hideSwitchersChain; }
    SwitcherChain& ShowSwitchersChain() { return _showSwitchersChain; }
    SwitcherChain& HideSwitchersChain() { return _hideSwitchersChain; }
    std::vector<platform::scene::Ref<AUIEntity>>& Extensions() { return _extensions; }
    platform::scene::Event& OnShow() { return _onShow; }
    platform::scene::Event& OnHide() { return _onHide; }
    /// The switcher whose timed step is running, or nullptr.
    AScreenSwitcher* TryGetLock() const { return _lock.TryGet(); }
    /// The world given to Init while it exists, else nullptr.
    ecs::World* TryGetWorld() const { return _world.TryGet(); }

    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m);

private:
    std::vector<platform::scene::Ref<AUIEntity>> _extensions;
    SwitcherChain _showSwitchersChain;
    SwitcherChain _hideSwitchersChain;
    platform::scene::Event _onShow;
    platform::scene::Event _onHide;
    platform::scene::Ref<AScreenSwitcher> _lock;
    ecs::WorldRef _world;
};

} // namespace ui

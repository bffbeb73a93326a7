/*
 * Turns button clicks into screen requests or new game states. Awake ties a button to its handler
 * and Init supplies the world the handler works on; a click that finds no world does nothing.
 * ShowScreenButton posts a ShowScreenTag, while StateTransitionButton builds on WordEventButton
 * and creates the state chosen in its data.
 */
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "states/StateFactory.h"
#include "ui/ScreenComponents.h"
#include "ui/ShowScreenButton.h"
#include "ui/StateTransitionButton.h"
#include "ui/WordEventButton.h"

namespace ui {

using platform::scene::Ref;
using platform::ui::components::Button;

namespace {

// Subscribes `handler` to the click of `button` (or of the object's own Button). The listener
// holds a weak handle, so a destroyed extension is never called.
template <class T>
void Subscribe(T& self, Ref<Button>& button, void (T::*handler)()) {
    // `button` refers to the caller's field, so the Button found here stays stored there. A
    // reference that was assigned but no longer resolves is not replaced; the extension then gets
    // no listener.
    if (!button.IsAssigned()) button = Ref<Button>(self.template TryGetComponent<Button>());
    Button* target = button.TryGet();
    if (!target) return;
    const Ref<T> weak(&self);
    target->OnClick.AddListener([weak, handler] {
        if (T* s = weak.TryGet()) (s->*handler)();
    });
}

} // namespace

// --- ShowScreenButton ------------------------------------------------------------------------

void ShowScreenButton::Awake() {
    Subscribe(*this, _button, &ShowScreenButton::Action);
}

void ShowScreenButton::Init(ecs::World& world, ecs::Entity) {
    // Held as a WorldRef, not a plain pointer, so a click after the world is gone gets nullptr and
    // is ignored.
    _world = ecs::WorldRef(&world);
}

void ShowScreenButton::Action() {
    ecs::World* world = _world.TryGet();
    if (!world) return;
    // The click only posts: the screen changes when ScreenSwitchSystem next runs. Two clicks
    // before that leave two requests, and both are served. NoScreen as the target hides the
    // layer's active screen.
    world->Set(world->CreateEntity(), ShowScreenTag{_targetLayer, _targetID});
}

void ShowScreenButton::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_targetID", _targetID);
    v.Field("_targetLayer", _targetLayer);
}

void ShowScreenButton::Methods(platform::scene::MethodList& m) {
    m.Add("Action", &ShowScreenButton::Action);
}

// --- WordEventButton -------------------------------------------------------------------------

void WordEventButton::Awake() {
    Subscribe(*this, _button, &WordEventButton::Do);
}

void WordEventButton::Init(ecs::World& world, ecs::Entity screen) {
    _world = ecs::WorldRef(&world);
    _screen = screen;
}

void WordEventButton::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_button", _button);
}

// --- StateTransitionButton -------------------------------------------------------------------

void StateTransitionButton::Do() {
    ecs::World* world = TryGetWorld();
    if (!world) return;
    // There is no default case, so a new States value creates nothing until it gets a case here.
    switch (_state) {
    case States::NextLevelState:
        states::StateFactory::CreateState<states::NextLevelState>(*world);
        break;
    case States::GamePlayState:
        states::StateFactory::CreateState<states::GamePlayState>(*world);
        break;
    case States::RoundCompletedState:
        states::StateFactory::CreateState<states::RoundCompletedState>(*world);
        break;
    case States::RoundFailedState:
        states::StateFactory::CreateState<states::RoundFailedState>(*world);
        break;
    case States::RestartRoundState:
        states::StateFactory::CreateState<states::RestartRoundState>(*world);
        break;
    }
}

void StateTransitionButton::Fields(platform::scene::FieldVisitor& v) {
    // Without this call `_button` would not be read from the file, and only a Button on the same
    // object could be used.
    WordEventButton::Fields(v);
    v.Field("_state", _state);
}

} // namespace ui

#include "ui/ECSUIScreen.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/UIComponents.h"

namespace ui {

using platform::scene::Ref;

ECSUIScreen& ECSUIScreen::Init(ecs::World& world, ecs::Entity entity, int id, int layer) {
    InitChain(_showSwitchersChain);
    InitChain(_hideSwitchersChain);
    _world = ecs::WorldRef(&world);
    ID = id;
    Layer = layer;
    if (auto* rect = TryGetComponent<platform::ui::components::RectTransform>()) {
        // Fill the parent; the offsets stay as authored.
        rect->Layout.AnchorMin = {0.0f, 0.0f};
        rect->Layout.AnchorMax = {1.0f, 1.0f};
        rect->Layout.Pivot = {0.5f, 0.5f};
    }
    for (const Ref<AUIEntity>& extension : _extensions) {
        if (AUIEntity* e = extension.TryGet()) e->Init(world, entity);
    }
    return *this;
}

void ECSUIScreen::Show() {
    Enable();
    _onShow.Invoke();
}

void ECSUIScreen::Hide() {
    _onHide.Invoke();
    Disable();
}

void ECSUIScreen::Enable() {
    UnlockSwithcer(true);
    if (_showSwitchersChain.empty()) {
        GetGameObject().SetActive(true);
        return;
    }
    if (AScreenSwitcher* first = _showSwitchersChain.front().TryGet()) first->Show(0);
}

void ECSUIScreen::Disable() {
    UnlockSwithcer(true);
    // Without a hide chain the show chain's first switcher undoes its own step; handing on
    // always looks in the hide chain, so nothing more runs.
    const SwitcherChain& chain = _hideSwitchersChain.empty() ? _showSwitchersChain : _hideSwitchersChain;
    if (chain.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (AScreenSwitcher* first = chain.front().TryGet()) first->Hide(0);
}

void ECSUIScreen::ShowSelf() {
    ecs::World* world = TryGetWorld();
    if (!world) return;
    world->Set(world->CreateEntity(), ShowScreenTag{Layer, ID});
}

void ECSUIScreen::InitChain(SwitcherChain& chain) {
    for (const Ref<AScreenSwitcher>& s : chain) {
        if (AScreenSwitcher* switcher = s.TryGet()) switcher->Init(*this);
    }
}

AScreenSwitcher* ECSUIScreen::Next(const SwitcherChain& chain, int current) const {
    const std::size_t next = static_cast<std::size_t>(current + 1);
    if (current + 1 < 0 || next >= chain.size()) return nullptr;
    return chain[next].TryGet();
}

void ECSUIScreen::LockSwithcer(AScreenSwitcher& switcher) {
    if (AScreenSwitcher* held = _lock.TryGet()) held->StopChain();
    _lock = Ref<AScreenSwitcher>(&switcher);
}

void ECSUIScreen::UnlockSwithcer(bool checkLock) {
    if (checkLock) {
        if (AScreenSwitcher* held = _lock.TryGet()) held->StopChain();
    }
    _lock = {};
}

void ECSUIScreen::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("Layer", Layer);
    v.Field("_extensions", _extensions);
    v.Field("_showSwitchersChain", _showSwitchersChain);
    v.Field("_hideSwitchersChain", _hideSwitchersChain);
    v.Field("_onShow", _onShow);
    v.Field("_onHide", _onHide);
}

void ECSUIScreen::Methods(platform::scene::MethodList& m) {
    m.Add("Show", &ECSUIScreen::Show);
    m.Add("Hide", &ECSUIScreen::Hide);
    m.Add("Enable", &ECSUIScreen::Enable);
    m.Add("Disable", &ECSUIScreen::Disable);
    m.Add("ShowSelf", &ECSUIScreen::ShowSelf);
}

} // namespace ui

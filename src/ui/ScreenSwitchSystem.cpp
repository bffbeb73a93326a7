/*
 * Serves screen requests, keeping at most one screen active on a layer. For each request Run walks
 * the screens made so far, shows the one asked for, hides another active one on that layer and
 * leaves other layers alone. A screen not made yet is instantiated by Create and recorded, so
 * later requests reuse it. A request is used up even when no screen could be shown.
 */
#include "ui/ScreenSwitchSystem.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"
#include "ui/ECSUIScreen.h"
#include "ui/ScreensCollection.h"

namespace ui {
namespace {

void TraceScreen(const char* op, int layer, int id) {
    platform::Trace::Get().Emit("screen", {{"op", op}, {"layer", layer}, {"id", id}});
}

} // namespace

void ScreenSwitchSystem::Run() {
    if (_filter.IsEmpty()) return;
    for (ecs::Entity request : _filter) {
        // Taken as a copy, so it stays valid while entities and components are added and removed
        // below.
        const ShowScreenTag tag = _filter.Get<ShowScreenTag>(request);
        _screenFound = false;
        for (ecs::Entity e : _screens) {
            UIScreen& screen = _screens.Get<UIScreen>(e);
            if (screen.Layer != tag.Layer) continue;
            if (screen.ID == tag.ID) {
                ECSUIScreen* s = screen.Screen.TryGet();
                if (!s) {
                    // Its object was destroyed (a scene script, an unload of its root): counting
                    // the request as served would leave the layer showing nothing for good.
                    platform::log::Log::Warning("Screen {} of layer {} no longer exists; it is made again "
                                                "from the screens collection",
                                                tag.ID, tag.Layer);
                    // With the record gone `_screenFound` stays false, so Create below makes a
                    // fresh screen under the same identifier.
                    _world->DestroyEntity(e);
                    continue;
                }
                // Whether it is active already is not tested: asking again for the shown screen
                // runs its Show again.
                screen.Active = true;
                TraceScreen("show", screen.Layer, screen.ID);
                s->Show();
                _world->Get<ScreenUpdateTag>(e);
                _screenFound = true;
            } else if (screen.Active) {
                // Among existing screens the filter's order decides whether this hide runs before
                // or after the new screen's show. A screen made by Create always comes after the
                // hide.
                screen.Active = false;
                TraceScreen("hide", screen.Layer, screen.ID);
                if (ECSUIScreen* s = screen.Screen.TryGet()) s->Hide();
            }
        }
        if (!_screenFound && tag.ID != NoScreen) Create(tag.Layer, tag.ID);
        _world->Get<UIUpdate>(_world->CreateEntity());
        _world->DestroyEntity(request);
    }
}

void ScreenSwitchSystem::Create(int layer, int id) {
    // GetScreen takes the identifier first, Create the layer first; both are ints, so a swap would
    // compile unnoticed.
    const ScreenIDEntry* entry = _screensCollection ? _screensCollection->GetScreen(id, layer) : nullptr;
    ECSUIScreen* original = entry ? entry->TryGetScreen() : nullptr;
    if (!original) {
        platform::log::Log::Warning("No screen {} on layer {} in the screens collection {}", id, layer,
                                    _screensCollection ? _screensCollection->GetPath()
                                                       : std::string("(none)"));
        return;
    }
    platform::scene::Transform* root = _screensRoot.TryGet();
    if (!root) {
        platform::log::Log::Warning("Screen {} of layer {} cannot be made: the UI root no longer exists", id,
                                    layer);
        return;
    }
    // Made only after both checks, so a failed request leaves no empty entity behind.
    const ecs::Entity e = _world->CreateEntity();
    platform::scene::GameObject& copy =
        root->GetGameObject().GetSceneManager().Instantiate(original->GetGameObject(), root);
    // Init has to precede Show: it prepares the chains Show runs and gives the extensions their
    // world.
    ECSUIScreen& screen = copy.GetComponent<ECSUIScreen>().Init(*_world, e, id, layer);
    _world->Set(e, UIScreen{layer, id, true, platform::scene::Ref<ECSUIScreen>(&screen)});
    TraceScreen("show", layer, id);
    screen.Show();
    _world->Get<ScreenUpdateTag>(e);
}

} // namespace ui

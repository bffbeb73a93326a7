/*
 * Finds screen templates by layer and identifier through two nested linear searches, and checks
 * the whole collection when it loads. The check walks the entries in order and throws at the first
 * bad one, so a collection that loads has a screen component on the root of every prefab it names.
 * Lookups return pointers into the vectors, valid only until those vectors change.
 */
#include "ui/ScreensCollection.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IAssetResolver.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"
#include "ui/ECSUIScreen.h"

#include <string>

namespace ui {

// Null means either that the reference yields no prefab or that the prefab's root lacks the
// component; OnLoaded tests the reference first to tell the two apart.
ECSUIScreen* ScreenIDEntry::TryGetScreen() const {
    const platform::scene::Prefab* prefab = Screen.TryGet();
    return prefab ? prefab->GetRoot().TryGetComponent<ECSUIScreen>() : nullptr;
}

void ScreenIDEntry::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("Screen", Screen, platform::scene::Required);
}

const ScreenIDEntry* ScreenCollectionLayer::GetScreen(int id) const {
    for (const ScreenIDEntry& e : Screens) {
        if (e.ID == id) return &e;
    }
    return nullptr;
}

void ScreenCollectionLayer::Fields(platform::scene::FieldVisitor& v) {
    v.Field("LayerID", LayerID);
    v.Field("Screens", Screens);
}

const ScreenIDEntry* ScreensCollection::GetScreen(int id, int layer) const {
    for (const ScreenCollectionLayer& l : Layers) {
        // Only the first layer with the number is searched.
        if (l.LayerID == layer) return l.GetScreen(id);
    }
    return nullptr;
}

void ScreensCollection::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Layers", Layers);
}

namespace {

// A screen whose hide lets taps through is an error in the screen's own file, at its chain.
void CheckTaps(const ECSUIScreen& screen, const std::string& path) {
    const std::optional<TapLeak> leak = screen.FindTapLeak();
    if (!leak) return;
    const platform::scene::GameObject& root = screen.GetGameObject();
    // The error needs the screen's position among its root's components, found by comparing
    // addresses: a screen that is third gives "/components/2" followed by the leak's own pointer.
    std::size_t index = 0;
    while (index < root.GetComponentCount() && &root.GetComponentAt(index) != &screen)
        ++index;
    const auto* assets = root.GetSceneManager().TryGetAssets();
    platform::scene::ThrowLoadError(assets ? assets->GetDisplayPath(path) : path,
                                    "/components/" + std::to_string(index) + leak->Pointer, leak->Message);
}

} // namespace

void ScreensCollection::OnLoaded() {
    for (std::size_t l = 0; l < Layers.size(); ++l) {
        for (std::size_t s = 0; s < Layers[l].Screens.size(); ++s) {
            const ScreenIDEntry& e = Layers[l].Screens[s];
            // Entries are named by zero-based position, not by ID: the second screen of the first
            // layer gives "/Layers/0/Screens/1/Screen".
            const std::string pointer =
                "/Layers/" + std::to_string(l) + "/Screens/" + std::to_string(s) + "/Screen";
            if (!e.Screen.TryGet())
                platform::scene::ThrowLoadError(GetPath(), pointer, "expected a screen prefab path");
            if (!e.TryGetScreen())
                platform::scene::ThrowLoadError(GetPath(), pointer,
                                                "prefab \"" + e.Screen.GetPath() +
                                                    "\" has no ECSUIScreen on its root");
            CheckTaps(*e.TryGetScreen(), e.Screen.GetPath());
        }
    }
}

} // namespace ui

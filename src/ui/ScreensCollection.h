#pragma once
// The screens the game can show, by layer and identifier: a config asset of object templates.

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace platform::scene {
class FieldVisitor;
}

namespace ui {

class ECSUIScreen;

/// One screen of a layer: its identifier and its object template (a prefab whose root carries an
/// ECSUIScreen).
struct ScreenIDEntry {
    int ID = 0;
    platform::scene::AssetRef<platform::scene::Prefab> Screen;

    /// The template's screen component, or nullptr.
    ECSUIScreen* TryGetScreen() const;
    void Fields(platform::scene::FieldVisitor& v);
};

struct ScreenCollectionLayer {
    int LayerID = 0;
    std::vector<ScreenIDEntry> Screens;

    /// The first entry with `id`, or nullptr.
    const ScreenIDEntry* GetScreen(int id) const;
    void Fields(platform::scene::FieldVisitor& v);
};

class ScreensCollection final : public platform::scene::ConfigAsset {
public:
    std::vector<ScreenCollectionLayer> Layers;

    /// The template for screen `id` of the first layer numbered `layer`, or nullptr.
    const ScreenIDEntry* GetScreen(int id, int layer) const;
    void Fields(platform::scene::FieldVisitor& v) override;
    /// Every entry must name a prefab whose root is a screen, and no screen may take a tap once its
    /// hide has started (ECSUIScreen::FindTapLeak); throws LoadException naming the entry or the
    /// place in the screen's file.
    void OnLoaded() override;
};

} // namespace ui

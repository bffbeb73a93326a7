#pragma once
// The rules a level must keep for its round to end, and for the numbers a designer writes twice
// to agree. A field's own rules (kinds, ranges, required references) are checked as its file is
// read; these span several files (the level, its wave schedule, its spawner and that spawner's
// enemies), so they are checked on the loaded objects.

#include "platform/scene/Prefab.h"

#include <string>
#include <vector>

namespace platform::scene {
class GameObject;
class IAssetResolver;
class SceneManager;
} // namespace platform::scene

namespace game {

/// Throws LoadException (file and pointer) when the level made of `roots`, read from `file`
/// (display name) with `places`, can never be won or lost (no wave, no navigation surface, a
/// threshold of 0) or when its enemy count disagrees with its schedule or its counter's text.
/// Counts are checked when `counts` says so, and only for waves written in this file: a copied
/// level is checked in its own file.
void CheckLevel(const std::vector<const platform::scene::GameObject*>& roots, const std::string& file,
                const platform::scene::PlaceMap& places, platform::scene::IAssetResolver& assets,
                bool counts);

/// The validator's level rules for one file of the assets folder: a prefab under levels/content/ is
/// a level (every rule), and every scene of the build list after the start-up and game scenes
/// must hold a level that can end. Other files pass. Throws LoadException.
void CheckLevelFile(const std::string& path, platform::scene::SceneManager& scenes,
                    platform::scene::IAssetResolver& assets);

} // namespace game

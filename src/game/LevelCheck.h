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
class Scene;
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

/// The rule for a scene read from a file: a scene of the build list after the start-up and game
/// scenes holds a level that can end (its counts are left to the level's own file, as the stress
/// level's round is not meant to end). Other scenes pass.
void CheckLevelScene(const platform::scene::Scene& scene, const std::string& display,
                     const platform::scene::PlaceMap& places, platform::scene::IAssetResolver& assets);

/// The rule for a prefab read from a file: a prefab under levels/content/ is a level, and keeps
/// every rule. Other prefabs pass.
void CheckLevelPrefab(const platform::scene::Prefab& prefab, const std::string& display,
                      platform::scene::IAssetResolver& assets);

} // namespace game

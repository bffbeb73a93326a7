/*
 * Creates the dormant scene that holds a prefab's template; the root stays null until SetRoot is
 * called.
 */
#include "platform/scene/Prefab.h"

namespace platform::scene {

Prefab::Prefab(SceneManager& manager, std::string path) : _path(std::move(path)) {
    SceneSettings settings;
    settings.Name = "prefab:" + _path;
    settings.Path = _path;
    settings.Dormant = true;
    _holder = std::make_unique<Scene>(manager, settings);
}

} // namespace platform::scene

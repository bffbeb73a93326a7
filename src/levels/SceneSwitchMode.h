#pragma once

namespace levels {

/// Which scene is the engine's active scene while a level plays (additive mode).
enum class SceneSwitchMode { KeepMainSceneAsActive = 0, SetLevelSceneAsActive = 1 };

} // namespace levels

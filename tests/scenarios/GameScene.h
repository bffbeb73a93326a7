#pragma once
// The game scene as a round of the scenarios needs it: the application container, the host with
// the game's provider and the physics and view bridges, and the camera. The level spawner and the
// screens are left out: the scenario loads its level and enters the states itself.

namespace scenarios {

inline constexpr const char* GameScene = R"({"objects": [
  {"id": 1, "name": "AppContainer", "components": [
    {"type": "AppContainer", "_soInstallers": ["config/VibroSettingsInstaller.json"]}]},
  {"id": 2, "name": "EcsStartup", "components": [{"type": "EcsStartup",
    "_systemProviders": ["config/BXProvider.json", "config/UPhysicsProvider.json", "config/ViewHubProvider.json"],
    "_fixedStepSystemProviders": []}]},
  {"id": 3, "name": "Main Camera", "tag": "MainCamera",
   "transform": {"position": [0, 26, -12], "rotation": [56, 0, 0]},
   "components": [{"type": "Camera", "FieldOfView": 55, "FarClip": 200}]}
]})";

} // namespace scenarios

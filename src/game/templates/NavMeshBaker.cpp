#include "game/templates/NavMeshBaker.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IAssetResolver.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void NavMeshBaker::Fields(platform::scene::FieldVisitor& v) {
    v.Field("agent", agent, platform::scene::Required);
}

void NavMeshBaker::Methods(platform::scene::MethodList& methods) {
    methods.Add("Build", &NavMeshBaker::Build);
}

void NavMeshBaker::Awake() {
    Build();
    Invoke("Build", 1.0f);
}

void NavMeshBaker::Build() {
    platform::nav::NavMeshSurface* surface = agent.TryGet();
    if (!surface || surface->TryBuildNavMesh() || surface->GetBuildError().empty()) return;
    // A level whose enemies cannot walk has a round that never ends: its load stops here, naming
    // the file the level came from.
    const std::string& path = GetGameObject().GetScene().GetPath();
    const auto* assets = GetSceneManager().TryGetAssets();
    platform::scene::ThrowLoadError(assets && !path.empty() ? assets->GetDisplayPath(path) : path, "",
                                    "the navigation surface on \"" + surface->GetGameObject().GetName() +
                                        "\" cannot be built: " + surface->GetBuildError());
}

} // namespace game

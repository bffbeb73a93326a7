#include "game/templates/NavMeshBaker.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void NavMeshBaker::Fields(platform::scene::FieldVisitor& v) {
    v.Field("agent", agent);
}

void NavMeshBaker::Methods(platform::scene::MethodList& methods) {
    methods.Add("Build", &NavMeshBaker::Build);
}

void NavMeshBaker::Awake() {
    Build();
    Invoke("Build", 1.0f);
}

void NavMeshBaker::Build() {
    if (platform::nav::NavMeshSurface* surface = agent.TryGet()) surface->BuildNavMesh();
}

} // namespace game

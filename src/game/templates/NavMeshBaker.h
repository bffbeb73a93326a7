#pragma once

#include "platform/nav/components/NavMeshSurface.h"
#include "platform/scene/Component.h"

namespace platform::scene {
class MethodList;
}

namespace game {

/// Builds the level's navigation mesh when it appears, and once more a second later, when the
/// level's other objects have settled into place.
class NavMeshBaker final : public platform::scene::Component {
public:
    void Awake() override;
    void Build();
    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& methods);

    platform::scene::Ref<platform::nav::NavMeshSurface> agent;
};

} // namespace game

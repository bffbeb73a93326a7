/*
 * Posts one screen request while the group it builds is initialised. The layer and identifier are
 * copied into the system when the group is made, so a later change to the component's fields does
 * not reach the request.
 */
#include "ui/FirstScreenProvider.h"

#include "platform/scene/FieldVisitor.h"
#include "ui/UIComponents.h"

namespace ui {
namespace {

class FirstScreenRequestSystem final : public ecs::IInitSystem {
public:
    FirstScreenRequestSystem(int layer, int id) : _request{layer, id} {}
    void Inject(ecs::Injector& in) override { in.World(_world); }
    // The request needs an entity of its own, since ScreenSwitchSystem destroys that entity after
    // serving it.
    void Init() override { _world->Set(_world->CreateEntity(), _request); }

private:
    ecs::World* _world = nullptr;
    ShowScreenTag _request;
};

} // namespace

std::unique_ptr<ecs::Systems> FirstScreenProvider::GetSystems(ecs::World& world, ecs::Systems&,
                                                              ecs::Systems&) {
    auto group = std::make_unique<ecs::Systems>(world, "FirstScreen");
    group->Add<FirstScreenRequestSystem>(_layer, _id);
    return group;
}

void FirstScreenProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_layer", _layer);
    v.Field("_id", _id);
}

} // namespace ui

#pragma once

#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// The crowd's centre: the mean world position of every listed member, dead ones included.
class FindCenterOfCrowdSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_crowd).Filter(_gamePlayState); }
    void Run() override {
        if (_gamePlayState.IsEmpty()) return;
        for (ecs::Entity e : _crowd) {
            Crowd& crowd = _crowd.Get<Crowd>(e);
            glm::vec3 sum(0.0f);
            int count = 0;
            for (const auto& ref : crowd.Transforms) {
                // A member whose object is gone has no position to count.
                if (const auto* t = ref.TryGet()) {
                    sum += t->GetPosition();
                    ++count;
                }
            }
            if (count > 0) crowd.CenterOfCrowd = sum / static_cast<float>(count);
        }
    }

private:
    ecs::Filter<ecs::Inc<Crowd>> _crowd;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
};

} // namespace game

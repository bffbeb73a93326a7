#include "progression/ProgressionProvider.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"
#include "progression/CoinPopupSystem.h"
#include "progression/KillRewardSystem.h"
#include "progression/ResultPanelSystem.h"
#include "progression/RoundResultSystem.h"
#include "progression/RoundTallySystem.h"
#include "progression/ShopSystem.h"

namespace progression {

void ProgressionProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Config", Config);
    v.Field("ConfigBullet", ConfigBullet);
}

void ProgressionProvider::OnLoaded() {
    if (!Config.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/Config", "expected a ProgressionConfig asset path");
    if (!ConfigBullet.TryGet())
        platform::scene::ThrowLoadError(GetPath(), "/ConfigBullet", "expected a ConfigBullet asset path");
}

std::unique_ptr<ecs::Systems> ProgressionProvider::GetSystems(ecs::World& world, ecs::Systems&,
                                                              ecs::Systems& mainSystems) {
    auto group = std::make_unique<ecs::Systems>(world, std::string(GroupName));
    ProgressionConfig* config = Config.TryGet();
    const game::ConfigBullet* bullet = ConfigBullet.TryGet();
    if (!config || !bullet) return group; // a provider made in code without its assets
    // The levels bought are read again at every start of the game scene.
    _upgrades = std::make_unique<UpgradeService>(*config, *bullet);
    mainSystems.RegisterService<game::ConfigBullet>(&_upgrades->Tuned);

    // The tally first, so a kill of this frame counts in a tally of this level; the results after
    // the kills, so the frame's last kill is in the result.
    group->Add<RoundTallySystem>();
    group->Add<KillRewardSystem>();
    group->Add<CoinPopupSystem>();
    group->Add<RoundResultSystem>();
    group->Add<ResultPanelSystem>();
    group->Add<ShopSystem>();
    group->RegisterService<ProgressionConfig>(config);
    group->RegisterService<UpgradeService>(_upgrades.get());
    return group;
}

} // namespace progression

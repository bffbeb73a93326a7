// Wallet labels through the real frame loop: refreshed in frames with a change signal or a UI
// update, left alone otherwise.

#include "currency/WalletUISystem.h"

#include "CurrencyProbe.h"
#include "currency/RegisterCurrencyTypes.h"
#include "currency/WalletUI.h"
#include "platform/log/LogRecorder.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HostScene.h"
#include "ui/ScreenComponents.h"

#include <gtest/gtest.h>

namespace {

const char* Scene = R"({"objects": [
  {"id": 2, "name": "Coins", "components": [{"type": "Text"}, {"type": "WalletUI", "Wallet": 0, "Text": 2}]},
  {"id": 3, "name": "Reward", "components": [{"type": "Text"}, {"type": "WalletUI", "Wallet": 1, "Text": 3}]},
  {"id": 4, "name": "Broken", "components": [{"type": "Text", "Text": "?"}, {"type": "WalletUI", "Wallet": 2, "Text": 4}]},
  {"id": 1, "name": "Host", "components": [{"type": "EcsStartup",
     "_systemProviders": ["config/CurrencyProvider.json", "config/Probe.json"]}]}]})";

} // namespace

TEST(WalletUISystem, LabelsFollowChangesAndUiUpdatesOnly) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 12}});
    platform::log::LogRecorder log;
    support::HostSceneSettings s;
    s.Scene = Scene;
    s.Files = {{"config/CurrencyProvider.json", R"({"type": "CurrencyProvider"})"},
               {"config/Probe.json", R"({"type": "ProbeProvider"})"}};
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::ui::components::RegisterUiTypes(types);
        currency::RegisterCurrencyTypes(types);
        types.RegisterConfig<currencytest::ProbeProvider>("ProbeProvider");
    };
    support::HostScene game(s);
    ecs::World& world = game.GetWorld();
    // Files cannot name a wallet past the last kind; code still can, and is reported at run time.
    game.Get<currency::WalletUI>("Broken").Wallet = currency::WalletType(7);
    // What the owning screen does when it is first created.
    for (const char* name : {"Coins", "Reward", "Broken"})
        game.Get<currency::WalletUI>(name).Init(world, ecs::Entity{});
    auto& coins = game.Get<platform::ui::components::Text>("Coins");
    auto& reward = game.Get<platform::ui::components::Text>("Reward");
    currency::WalletsFacade& wallets = *currencytest::Probe().Facade;

    game.Step();
    EXPECT_EQ(coins.Value, "") << "nothing changed yet";

    world.Get<ui::UIUpdate>(world.CreateEntity());
    game.Step();
    EXPECT_EQ(coins.Value, "12");
    EXPECT_EQ(reward.Value, "0");
    world.RemoveAll<ui::UIUpdate>(); // the screen module's end group would

    wallets.RoundReward().SetAmount(-35);
    coins.Value = "stale";
    game.Step();
    EXPECT_EQ(coins.Value, "12") << "every label is rewritten on any change";
    EXPECT_EQ(reward.Value, "-35");

    coins.Value = "untouched";
    game.Step(3);
    EXPECT_EQ(coins.Value, "untouched");

    EXPECT_EQ(game.Get<platform::ui::components::Text>("Broken").Value, "?");
    EXPECT_EQ(log.Messages(platform::log::Level::Error).size(), 1u)
        << "the bad wallet index is reported once";
}

// The currency provider through the real frame loop: which facade the game's systems receive, and
// how long change signals live.

#include "currency/CurrencyProvider.h"

#include "CurrencyProbe.h"
#include "core/AppContainer.h"
#include "currency/RegisterCurrencyTypes.h"
#include "support/HostScene.h"

#include <gtest/gtest.h>

namespace {

// With appContainer set, an extra object listed before the host carries the wallet installer;
// without it, the provider has to make its own facade. The probe is listed after the currency
// provider in both cases.
support::HostSceneSettings Settings(bool appContainer) {
    support::HostSceneSettings s;
    s.Scene = std::string(R"({"objects": [)") +
              (appContainer ? R"({"id": 2, "name": "App", "components": [
                   {"type": "AppContainer", "_soInstallers": ["config/CurrencyInstaller.json"]}]},)"
                            : "") +
              R"({"id": 1, "name": "Host", "components": [{"type": "EcsStartup",
                   "_systemProviders": ["config/CurrencyProvider.json", "config/Probe.json"]}]}]})";
    s.Files = {{"config/CurrencyProvider.json", R"({"type": "CurrencyProvider"})"},
               {"config/CurrencyInstaller.json", R"({"type": "CurrencyInstaller", "_totalWallets": 3})"},
               {"config/Probe.json", R"({"type": "ProbeProvider"})"}};
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        currency::RegisterCurrencyTypes(types);
        types.RegisterConfig<currencytest::ProbeProvider>("ProbeProvider");
    };
    return s;
}

} // namespace

TEST(CurrencyProvider, WithoutAnApplicationContainerItsOwnFacadeLoadsThePlayerWallet) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 42}, {"c_wallet_1", 8}});
    // The preferences must be opened first, because the facade reads its amounts while the scene
    // is being built. Locals die in reverse order, so the scene also goes before the preferences
    // do.
    support::HostScene game(Settings(false));
    currency::WalletsFacade* wallets = currencytest::Probe().Facade;
    ASSERT_NE(wallets, nullptr);
    EXPECT_EQ(wallets, game.GetEngine()
                           .GetAssets()
                           .LoadConfig<currency::CurrencyProvider>("config/CurrencyProvider.json")
                           .TryGetOwnFacade());
    EXPECT_EQ(wallets->Player().Amount(), 42);
    // The store holds 8 for this wallet, but start-up does not read it.
    EXPECT_EQ(wallets->RoundReward().Amount(), 0);
    ASSERT_EQ(wallets->Wallets.size(), 3u);
}

TEST(CurrencyProvider, ThreeChangesMakeThreeSignalsThatTheEndGroupRemoves) {
    currencytest::PrefsScope prefs;
    support::HostScene game(Settings(false));
    currency::WalletsFacade& wallets = *currencytest::Probe().Facade;
    game.Step();
    wallets.Player().SetAmount(1);
    // Setting the same amount again still signals, so the total is two calls here plus one reward:
    // 3.
    wallets.Player().SetAmount(1);
    wallets.AddRoundReward(5);
    EXPECT_EQ(game.Count<currency::CurrencyChangedSignal>(), 3u);
    game.Step();
    game.Step();
    // The first run comes before any change and sees 0, the second sees all 3, and the third sees
    // 0 because they were removed at the end of the second frame.
    EXPECT_EQ(currencytest::Probe().Signals, (std::vector<std::uint32_t>{0, 3, 0}));
    EXPECT_EQ(game.Count<currency::CurrencyChangedSignal>(), 0u);
    // The entities that carried the signals must go with them, or every change would leave one
    // behind.
    EXPECT_EQ(game.GetWorld().EntityCount(), 0u);
}

TEST(CurrencyProvider, TheApplicationsFacadeIsBoundToTheWorldAndOffered) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 6}});
    support::HostScene game(Settings(true));
    core::AppContainer* app = core::AppContainer::Instance();
    ASSERT_NE(app, nullptr);
    currency::WalletsFacade* installed = app->Component<currency::WalletsFacade>();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(currencytest::Probe().Facade, installed);
    // Null shows that the provider took the application's facade and built none of its own.
    EXPECT_EQ(game.GetEngine()
                  .GetAssets()
                  .LoadConfig<currency::CurrencyProvider>("config/CurrencyProvider.json")
                  .TryGetOwnFacade(),
              nullptr);
    EXPECT_EQ(installed->Player().Amount(), 6);
    installed->Player().SetAmount(7);
    // The facade was created outside the world, so a signal here proves it was bound to it;
    // exactly one means a change is not signalled twice.
    EXPECT_EQ(game.Count<currency::CurrencyChangedSignal>(), 1u);
}

// The shop through the real game: its rows, a purchase that cannot be paid for, and a purchase
// whose store fails part-way, as a killed process would leave it.
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionGame.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using progression::testing::Game;
using Disk = platform::prefs::MemoryPrefsStorage::Disk;

/// Saves into a shared disk until it is told to fail: from the `FailAt`-th save counted after
/// arming (1 = the very next one), every save fails and leaves the disk as it was.
class FailingStorage final : public platform::prefs::IPrefsStorage {
public:
    explicit FailingStorage(std::shared_ptr<Disk> disk) : _inner(std::move(disk)) {}
    std::map<std::string, int> LoadAll() override { return _inner.LoadAll(); }
    bool Save(const std::vector<std::pair<std::string, int>>& values) override {
        if (Armed && ++_count >= FailAt) return false;
        return _inner.Save(values);
    }
    bool Armed = false;
    int FailAt = 1;

private:
    platform::prefs::MemoryPrefsStorage _inner;
    int _count = 0;
};

struct Shop {
    std::shared_ptr<Disk> Saved = std::make_shared<Disk>();
    FailingStorage* Storage = nullptr;

    explicit Shop(int coins) {
        (*Saved)["c_wallet_0"] = coins;
        auto storage = std::make_unique<FailingStorage>(Saved);
        Storage = storage.get();
        platform::prefs::Prefs::Get().Open(std::move(storage));
    }
    ~Shop() { platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>()); }
    int Get(const std::string& key) const { return Saved->count(key) ? Saved->at(key) : 0; }
};

void OpenShop(Game& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("ShopButton") != nullptr; }, 300));
    game.Step(30);
    game.Tap("ShopButton");
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("Row1") != nullptr; }, 60));
    game.Step(30);
}

TEST(ShopTests, ARowShowsLevelValueAndPriceAndAPurchaseTakesTheCoinsAndRaisesTheLevel) {
    support::TraceCapture trace;
    Shop shop(100);
    Game game;
    OpenShop(game);
    EXPECT_EQ(game.TextOf("Row1"), "RELOAD");
    EXPECT_EQ(game.Find("Row1")
                  ->GetTransform()
                  .GetChildren()[2]
                  ->GetGameObject()
                  .GetComponent<platform::ui::components::Text>()
                  .GetText(),
              "0.45s > 0.42s");
    EXPECT_EQ(game.TextOf("Buy"), "BUY 30");
    game.Tap("Buy");
    EXPECT_EQ(shop.Get("c_wallet_0"), 70);
    EXPECT_EQ(shop.Get("pg_upgrade_reload"), 1);
    EXPECT_EQ(game.TextOf("Buy"), "BUY 55") << "the price of the next level";
    game.Step();
    EXPECT_EQ(game.TextOf("CoinAmount"), "70") << "the shop's coin badge shows what the purchase left";
    const auto purchases = trace.Events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["upgrade"], "reload");
    EXPECT_EQ(purchases[0]["level"], 1);
    EXPECT_EQ(purchases[0]["price"], 30);
    EXPECT_EQ(purchases[0]["coins"], 70);
}

TEST(ShopTests, BackTakesNoMoreTapsFromTheMomentTheShopStartsHiding) {
    Shop shop(100);
    Game game;
    OpenShop(game);
    platform::scene::GameObject* screen = game.Find("ShopScreen(Clone)");
    ASSERT_NE(screen, nullptr);
    auto& raycaster = screen->GetComponent<platform::ui::components::GraphicRaycaster>();
    ASSERT_TRUE(raycaster.IsEnabled());
    game.Tap("BackButton");
    // Still fading out, and already deaf: a second tap on a buy button would buy nothing.
    EXPECT_TRUE(screen->IsActiveInHierarchy());
    EXPECT_FALSE(raycaster.IsEnabled());
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 120));
    EXPECT_EQ(shop.Get("c_wallet_0"), 100);
}

TEST(ShopTests, APurchaseThatCannotBePaidForChangesNothing) {
    support::TraceCapture trace;
    Shop shop(20);
    Game game;
    OpenShop(game);
    auto& face = game.Find("Buy")->GetComponent<platform::ui::components::Image>();
    EXPECT_LT(face.Color.G, 0.5f) << "greyed: 20 coins do not pay 30";
    game.Tap("Buy"); // a greyed button takes no click
    // Nor does a request that reaches the shop another way.
    ecs::World* world = game.TryGetWorld();
    ASSERT_NE(world, nullptr);
    world->Set(world->CreateEntity(), progression::PurchaseRequest{0});
    game.Step(2);
    EXPECT_EQ(shop.Get("c_wallet_0"), 20);
    EXPECT_EQ(shop.Get("pg_upgrade_reload"), 0);
    EXPECT_EQ(platform::prefs::Prefs::Get().GetInt("pg_upgrade_reload", 0), 0);
    const auto purchases = trace.Events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["op"], "refused");
}

TEST(ShopTests, APurchaseWhoseStoreFailsPartWayKeepsBothOrNeither) {
    for (int failAt : {1, 2}) {
        SCOPED_TRACE("the store fails from its write " + std::to_string(failAt) + " of the purchase");
        Shop shop(100);
        {
            Game game;
            OpenShop(game);
            shop.Storage->Armed = true;
            shop.Storage->FailAt = failAt;
            game.Tap("Buy");
        }
        // What survives the process is what reached the disk: the coins taken and the level raised
        // together, or neither.
        const int coins = shop.Get("c_wallet_0"), level = shop.Get("pg_upgrade_reload");
        EXPECT_TRUE((coins == 100 && level == 0) || (coins == 70 && level == 1))
            << coins << " coins, level " << level;
        if (failAt == 2) {
            EXPECT_EQ(level, 1) << "one write carries the whole purchase";
        }
    }
}

} // namespace

/*
 * Exercises the wallets' facade directly on in-memory preferences, with and without an ECS world.
 * The preferences are opened before the facade is built, since its construction already reads
 * stored amounts. Changes are then followed through the amount in memory, the stored value and,
 * where a world is bound, the signals raised in it.
 */
#include "currency/WalletsFacade.h"

#include "CurrencyProbe.h"
#include "currency/CurrencyComponents.h"
#include "platform/prefs/Prefs.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using currency::WalletsFacade;
using currency::WalletType;

TEST(WalletsFacade, StartUpSkipsTheRewardAndOfflineWalletsButLoadReadsThem) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 5}, {"c_wallet_1", 7}, {"c_wallet_2", 9}});
    WalletsFacade wallets(3);
    EXPECT_EQ(wallets.Player().Amount(), 5);
    // The store has 7 here and 9 for the offline wallet; both read 0 until Load() is called.
    EXPECT_EQ(wallets.RoundReward().Amount(), 0);
    EXPECT_EQ(wallets.OfflineEarnings().Amount(), 0);
    wallets.Load();
    EXPECT_EQ(wallets.RoundReward().Amount(), 7);
    EXPECT_EQ(wallets.OfflineEarnings().Amount(), 9);
    EXPECT_EQ(wallets.Get(WalletType::OfflineEarnings).ID(), 2);
    // Three wallets give the indexes 0 to 2. Outside them Get throws, while TryGet returns null.
    EXPECT_THROW(wallets.Get(WalletType(3)), std::out_of_range);
    EXPECT_EQ(wallets.TryGet(WalletType(-1)), nullptr);
}

TEST(WalletsFacade, TheRewardIsHandedOverWithoutBeingEmptiedUntilCleared) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 1}});
    WalletsFacade wallets(3);
    wallets.AddRoundReward(10);
    wallets.TransitRewardToPlayer();
    wallets.TransitRewardToPlayer();
    // A transfer adds the reward without zeroing it, so two calls pay twice: 1 + 10 + 10 = 21.
    // Callers must clear the reward themselves.
    EXPECT_EQ(wallets.Player().Amount(), 21);
    EXPECT_EQ(wallets.RoundReward().Amount(), 10);
    EXPECT_EQ(prefs.Stored("c_wallet_0"), 21) << "written and flushed at once";
    EXPECT_EQ(prefs.Stored("c_wallet_1"), 10);
    wallets.ClearReward();
    EXPECT_EQ(prefs.Stored("c_wallet_1"), 0);
}

TEST(WalletsFacade, AnEarnedRewardSignalsAtOnceAndIsSavedWithTheTransfer) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 1}, {"c_wallet_1", 0}});
    ecs::World world;
    WalletsFacade wallets(3, world);
    wallets.EarnRoundReward(4);
    wallets.EarnRoundReward(3);
    EXPECT_EQ(wallets.RoundReward().Amount(), 7);
    EXPECT_EQ(world.GetPool<currency::CurrencyChangedSignal>().Count(), 2u) << "the display still follows";
    EXPECT_EQ(prefs.Stored("c_wallet_1"), 0) << "nothing written at a kill";
    // Not even a pending write may exist, or a later flush would save the reward ahead of its
    // transfer.
    EXPECT_EQ(platform::prefs::Prefs::Get().PendingCount(), 0u);

    wallets.TransitRewardToPlayer();
    EXPECT_EQ(prefs.Stored("c_wallet_0"), 8);
    EXPECT_EQ(prefs.Stored("c_wallet_1"), 7) << "the reward goes with the player's save";
    EXPECT_FALSE(wallets.RoundReward().IsUnsaved());

    // A lost round never transfers; the next level's clearing writes the reward.
    wallets.EarnRoundReward(5);
    // At this point memory holds 7 + 5 = 12 while the store still has 7; clearing has to overwrite
    // that old 7.
    wallets.ClearReward();
    EXPECT_EQ(prefs.Stored("c_wallet_1"), 0);
    EXPECT_EQ(platform::prefs::Prefs::Get().PendingCount(), 0u);
}

TEST(WalletsFacade, TransitAllMovesEverythingWithTwoSignalsAndBothStored) {
    currencytest::PrefsScope prefs({{"c_wallet_0", 3}});
    support::TraceCapture trace;
    ecs::World world;
    WalletsFacade wallets(3, world);
    wallets.OfflineEarnings().SetAmount(4);
    // SetAmount has already raised a signal; dropping it leaves only those of the transfer to
    // count.
    world.RemoveAll<currency::CurrencyChangedSignal>();
    wallets.ConsumeOfflineEarnings();
    EXPECT_EQ(wallets.Player().Amount(), 7);
    EXPECT_EQ(wallets.OfflineEarnings().Amount(), 0);
    EXPECT_EQ(prefs.Stored("c_wallet_0"), 7);
    EXPECT_EQ(prefs.Stored("c_wallet_2"), 0);
    EXPECT_EQ(world.GetPool<currency::CurrencyChangedSignal>().Count(), 2u);
    EXPECT_EQ(world.EntityCount(), 2u) << "each signal on an entity of its own";

    const auto events = trace.Events("wallet");
    // The trace is not cleared with the signals, so event 0 is the SetAmount(4) above. The
    // transfer follows as events 1 and 2, player first.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]["index"], 0);
    EXPECT_EQ(events[1]["amount"], 7);
    EXPECT_EQ(events[2]["index"], 2);
    EXPECT_EQ(events[2]["amount"], 0);
}

TEST(WalletsFacade, AChangeAfterItsWorldIsGoneOnlySaves) {
    currencytest::PrefsScope prefs;
    WalletsFacade wallets(3);
    {
        ecs::World world;
        wallets.BindWorld(world);
        wallets.Player().SetAmount(1);
        EXPECT_EQ(world.EntityCount(), 1u);
    }
    // The facade outlives the world it was bound to, so this change must be stored without
    // touching the destroyed world.
    wallets.Player().SetAmount(2); // between two game scenes
    EXPECT_EQ(prefs.Stored("c_wallet_0"), 2);
}

TEST(WalletsFacade, SumsHoldAtTheIntLimitsInsteadOfWrapping) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    currencytest::PrefsScope prefs({{"c_wallet_0", Max - 5}});
    WalletsFacade wallets(3);
    wallets.AddRoundReward(Max);
    wallets.AddRoundReward(1);
    EXPECT_EQ(wallets.RoundReward().Amount(), Max);
    wallets.TransitRewardToPlayer();
    // Max - 5 plus Max would overflow; the sum stops at Max instead.
    EXPECT_EQ(wallets.Player().Amount(), Max);
    EXPECT_EQ(prefs.Stored("c_wallet_0"), Max);
    wallets.ClearReward();
    wallets.AddRoundReward(Min);
    // The reward is already at Min, so taking one more away must leave it there.
    wallets.AddRoundReward(-1);
    EXPECT_EQ(wallets.RoundReward().Amount(), Min);

    // Offline earnings that do not fit stay where they were.
    wallets.Player().SetAmount(Max - 5);
    wallets.OfflineEarnings().SetAmount(8);
    wallets.ConsumeOfflineEarnings();
    EXPECT_EQ(wallets.Player().Amount(), Max);
    // The player has room for 5, so 5 of the 8 move over and 3 remain.
    EXPECT_EQ(wallets.OfflineEarnings().Amount(), 3);
    EXPECT_EQ(prefs.Stored("c_wallet_2"), 3);
}

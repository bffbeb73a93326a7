/*
 * Drives a store of integer settings over a storage whose data lives in a shared in-memory map, so
 * a test can look at exactly what was committed. Values that are set can be read at once but stay
 * pending until a flush hands them to the storage together. The same map can back several storages
 * in turn, which stands in for closing and reopening the game. A switch on the storage makes saves
 * fail, and a trace shows which flush committed which value.
 */
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::prefs::MemoryPrefsStorage;
using platform::prefs::Prefs;

// Disk is shared with every storage made here, so committed values outlive the Prefs that wrote
// them. Storage points at the newest storage, which that Prefs owns, so it must not be used after
// that Prefs is gone.
struct Opened {
    std::shared_ptr<MemoryPrefsStorage::Disk> Disk = std::make_shared<MemoryPrefsStorage::Disk>();
    MemoryPrefsStorage* Storage = nullptr;

    Prefs Open() {
        auto storage = std::make_unique<MemoryPrefsStorage>(Disk);
        // Taken before the move, which leaves the local pointer null.
        Storage = storage.get();
        return Prefs(std::move(storage));
    }
};

TEST(PrefsTests, ValuesAreReadAtOnceAndSavedTogetherAtFlush) {
    Opened opened;
    Prefs prefs = opened.Open();
    EXPECT_FALSE(prefs.HasKey("vibro_enabled"));
    EXPECT_EQ(prefs.GetInt("vibro_enabled", 1), 1);
    EXPECT_EQ(prefs.GetInt("rq_current_level"), 0);

    prefs.SetInt("rq_current_level", 3);
    prefs.SetInt("c_wallet_0", -20);
    prefs.SetInt("rq_current_level", 4);
    EXPECT_TRUE(prefs.HasKey("rq_current_level"));
    EXPECT_EQ(prefs.GetInt("rq_current_level", 9), 4);
    // Three sets but two keys: the 4 replaces the pending 3, which never reaches the disk.
    EXPECT_EQ(prefs.PendingCount(), 2u);
    EXPECT_TRUE(opened.Disk->empty()); // nothing saved before the flush

    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(opened.Storage->SaveCount, 1u); // one transaction for the whole flush
    EXPECT_EQ(*opened.Disk, (MemoryPrefsStorage::Disk{{"c_wallet_0", -20}, {"rq_current_level", 4}}));
    EXPECT_TRUE(prefs.Flush()); // nothing pending: no transaction
    EXPECT_EQ(opened.Storage->SaveCount, 1u);

    prefs.SetInt("vibro_enabled", 0); // set, never flushed: lost at the next open
    // The first store is still open with its pending 0, so this also shows that pending values do
    // not leak through the shared map.
    Prefs reopened = opened.Open();
    EXPECT_EQ(reopened.GetInt("rq_current_level"), 4);
    EXPECT_EQ(reopened.GetInt("c_wallet_0"), -20);
    EXPECT_FALSE(reopened.HasKey("vibro_enabled"));
}

TEST(PrefsTests, AFailedFlushKeepsItsValuesPendingForTheNextOne) {
    Opened opened;
    Prefs prefs = opened.Open();
    prefs.SetInt("a", 1);
    opened.Storage->FailSaves = true;
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(prefs.PendingCount(), 1u);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    opened.Storage->FailSaves = false;
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(opened.Disk->at("a"), 1);
}

// Each line names its flush, so a reader knows which values were committed together even when
// several flushes fall into one frame (a win saves the wallets and the level one after the other).
TEST(PrefsTests, EveryFlushedValueIsTracedWithItsFlush) {
    support::TraceCapture trace;
    Opened opened;
    Prefs prefs = opened.Open();
    prefs.SetInt("rq_current_level", 2);
    EXPECT_TRUE(trace.Events("prefs").empty());
    prefs.SetInt("vibro_enabled", 0);
    prefs.Flush();
    prefs.Flush();
    prefs.SetInt("c_wallet_0", 5);
    prefs.Flush();
    const auto events = trace.Events("prefs");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["key"], "rq_current_level");
    EXPECT_EQ(events[0]["value"], 2);
    EXPECT_EQ(events[1]["key"], "vibro_enabled");
    EXPECT_EQ(events[1]["value"], 0);
    EXPECT_EQ(events[2]["key"], "c_wallet_0");
    EXPECT_EQ(events[0]["flush"], events[1]["flush"]) << "one flush, one number";
    // Compared as a step from the first number, so the test does not depend on where the numbering
    // starts.
    EXPECT_EQ(events[2]["flush"].get<int>(), events[0]["flush"].get<int>() + 1)
        << "an empty flush commits nothing and takes no number";
}

TEST(PrefsTests, TheSharedStoreCanBeReopenedOnAnotherStorage) {
    Prefs& shared = Prefs::Get();
    auto disk = std::make_shared<MemoryPrefsStorage::Disk>(MemoryPrefsStorage::Disk{{"c_wallet_1", 50}});
    // Left pending on purpose: opening another storage must drop it, not carry it over.
    shared.SetInt("dropped", 1);
    shared.Open(std::make_unique<MemoryPrefsStorage>(disk));
    EXPECT_EQ(shared.GetInt("c_wallet_1"), 50);
    EXPECT_FALSE(shared.HasKey("dropped"));
    EXPECT_EQ(shared.PendingCount(), 0u);
    // Leaves the process-wide store on a fresh storage, so c_wallet_1 does not show up in later
    // tests.
    shared.Open(std::make_unique<MemoryPrefsStorage>());
}

} // namespace

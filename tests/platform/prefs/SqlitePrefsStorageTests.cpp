#include "platform/log/LogRecorder.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStorage.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::log::Level;
using platform::log::LogRecorder;
using platform::prefs::Prefs;
using platform::prefs::PrefsError;
using platform::prefs::PrefsSettings;
using platform::prefs::SqlitePrefsStorage;

Prefs OpenPrefs(const support::ScratchDir& dir) {
    return Prefs(std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = dir.Path()}));
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SqlitePrefsStorageTests, FlushedValuesSurviveReopeningAndKeysAreNeverSql) {
    support::ScratchDir dir;
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        Prefs prefs = OpenPrefs(dir);
        prefs.SetInt("rq_current_level", 12);
        prefs.SetInt("c_wallet_2", INT_MIN);
        prefs.SetInt(hostile, INT_MAX);
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt("rq_current_level", 13);
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt("unflushed", 5);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
    Prefs prefs = OpenPrefs(dir);
    EXPECT_EQ(prefs.GetInt("rq_current_level"), 13);
    EXPECT_EQ(prefs.GetInt("c_wallet_2"), INT_MIN);
    EXPECT_EQ(prefs.GetInt(hostile), INT_MAX);
    EXPECT_FALSE(prefs.HasKey("unflushed"));
}

TEST(SqlitePrefsStorageTests, MissingDataFolderIsCreated) {
    support::ScratchDir dir;
    SqlitePrefsStorage storage(PrefsSettings{.DataDir = dir / "a" / "b", .FileName = "store.db"});
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "store.db"));
    EXPECT_EQ(storage.Path(), dir / "a" / "b" / "store.db");
}

// A child process sets and flushes two keys to the same counter in a loop and reports each flush;
// it is killed at random moments. Every reopen must read the store, find both keys equal (no half
// flush) and at least the last reported counter (nothing flushed is lost).
TEST(SqlitePrefsStorageTests, AKilledProcessLeavesEveryFlushedValueReadable) {
    support::ScratchDir dir;
    std::mt19937 timing(20261222);
    int confirmed = 0;
    for (int round = 0; round < 30; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            try {
                Prefs prefs = OpenPrefs(dir);
                for (int i = prefs.GetInt("a") + 1;; ++i) {
                    prefs.SetInt("a", i);
                    prefs.SetInt("filler", i * 7);
                    prefs.SetInt("b", i);
                    if (!prefs.Flush()) _exit(2);
                    if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(3);
                }
            } catch (...) {
                _exit(4);
            }
        }
        close(pipeEnds[1]);
        const int flushesBeforeKill = 1 + static_cast<int>(timing() % 20);
        for (int seen = 0; seen < flushesBeforeKill; ++seen) {
            int value = 0;
            ASSERT_EQ(read(pipeEnds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
            confirmed = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(timing() % 3000)); // land anywhere in a flush
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        Prefs reopened = OpenPrefs(dir);
        const int a = reopened.GetInt("a", -1);
        EXPECT_EQ(reopened.GetInt("b", -2), a);
        EXPECT_EQ(reopened.GetInt("filler", -3), a * 7);
        EXPECT_GE(a, confirmed);
    }
    EXPECT_GT(confirmed, 30);
}

TEST(SqlitePrefsStorageTests, ACorruptFileIsKeptAsideWithOneErrorAndANewStoreStarts) {
    support::ScratchDir dir;
    const std::string garbage = "this is not a database, but it is the player's file\n";
    WriteBytes(dir / "prefs.sqlite3", garbage);
    WriteBytes(dir / "prefs.sqlite3.corrupt", "an older kept-aside file");
    {
        LogRecorder log;
        Prefs prefs = OpenPrefs(dir);
        const auto errors = log.Messages(Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((dir / "prefs.sqlite3").string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("corrupt"), std::string::npos) << errors[0];
        EXPECT_FALSE(prefs.HasKey("rq_current_level"));
        prefs.SetInt("rq_current_level", 1);
        EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt"), "an older kept-aside file");
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt.1"), garbage);
    EXPECT_EQ(OpenPrefs(dir).GetInt("rq_current_level"), 1);
}

TEST(SqlitePrefsStorageTests, ADamagedPageIsCaughtAtOpen) {
    support::ScratchDir dir;
    {
        Prefs prefs = OpenPrefs(dir);
        for (int i = 0; i < 400; ++i)
            prefs.SetInt("key_with_some_length_" + std::to_string(i), i);
        ASSERT_TRUE(prefs.Flush());
    } // closing checkpoints the log into the main file
    std::string bytes = ReadBytes(dir / "prefs.sqlite3");
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteBytes(dir / "prefs.sqlite3", bytes);

    LogRecorder log;
    try {
        Prefs prefs = OpenPrefs(dir);
        EXPECT_EQ(log.Messages(Level::Error).size(), 1u);
        EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3.corrupt") == bytes);
    } catch (const PrefsError& e) {
        // Damage that only shows while reading is reported instead; the file stays as it was.
        EXPECT_NE(std::string(e.what()).find((dir / "prefs.sqlite3").string()), std::string::npos);
        EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3") == bytes);
    }
}

TEST(SqlitePrefsStorageTests, AnUnreadableOrForeignFileIsAnErrorThatTouchesNothing) {
    support::ScratchDir dir;
    // A folder where the file should be cannot be opened, even by root.
    std::filesystem::create_directory(dir / "prefs.sqlite3");
    try {
        OpenPrefs(dir);
        FAIL() << "expected PrefsError";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "prefs.sqlite3").string()), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.sqlite3"));

    // Another program's database is decided on its exact schema before anything is written: a
    // table of the same name, even one with our two columns, is not ours to adopt or rewrite.
    const char* foreign[] = {
        "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('k', x'00')",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT, owner TEXT); INSERT INTO prefs VALUES ('k', "
        "'v', 'o')",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); CREATE TABLE notes (t "
        "TEXT)",
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)",
    };
    for (const char* schema : foreign) {
        SCOPED_TRACE(schema);
        support::ScratchDir other;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((other / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = ReadBytes(other / "prefs.sqlite3");
        try {
            OpenPrefs(other);
            FAIL() << "expected PrefsError";
        } catch (const PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find("left unchanged"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ReadBytes(other / "prefs.sqlite3") == before);
        EXPECT_FALSE(std::filesystem::exists(other / "prefs.sqlite3-wal"));
        EXPECT_FALSE(std::filesystem::exists(other / "prefs.sqlite3.corrupt"));
    }
}

TEST(SqlitePrefsStorageTests, AStoreThisGameMadeIsOursAndAFolderItCannotWriteSaysWhatToDo) {
    support::ScratchDir scratch;
    // Characters that mean something in a database address are plain in a folder name.
    const std::filesystem::path dir = scratch / "a%20b?c#d";
    auto open = [&] { return Prefs(std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = dir})); };
    {
        Prefs prefs = open();
        prefs.SetInt("k", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(open().GetInt("k"), 1);

    // A folder that cannot take a new file, even for root.
    for (const char* folder : {"/proc/self", "/proc/self/bx-data"}) {
        SCOPED_TRACE(folder);
        try {
            Prefs prefs(std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = folder}));
            FAIL() << "expected PrefsError";
        } catch (const PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
        }
    }
}

TEST(SqlitePrefsStorageTests, ValuesThatAreNotIntegersAreSkippedWithAWarning) {
    support::ScratchDir dir;
    { OpenPrefs(dir); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('big', 9999999999), ('text', 'abc'), ('ok', 3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogRecorder log;
    Prefs prefs = OpenPrefs(dir);
    EXPECT_EQ(prefs.GetInt("ok"), 3);
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("text"));
    EXPECT_EQ(log.Messages(Level::Warning).size(), 2u);
}

} // namespace

/*
 * Exercises the SQLite storage on real files in scratch folders, from plain reopening to damage,
 * killed processes, refused files and full disks. A typical test makes a store, closes it, changes
 * its bytes or its surroundings, opens it again and then checks the values, the logged messages
 * and the files left behind. An open ends with a usable store, with a recovered or new store and
 * the damaged file kept aside, or with a PrefsError that leaves the file as it was. Closing
 * matters before files are read or reopened, because it moves the journal into the main file and
 * gives up the hold on the folder.
 */
#include "platform/log/LogRecorder.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStorage.h"

#include "FaultVfs.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::log::Level;
using platform::log::LogRecorder;
using platform::prefs::Prefs;
using platform::prefs::PrefsError;
using platform::prefs::PrefsSettings;
using platform::prefs::SqlitePrefsStorage;

// Errors found at open are thrown from this call. Where the result is discarded or used as a
// temporary, the store closes again at the end of that statement.
Prefs OpenPrefs(const support::ScratchDir& dir) {
    return Prefs(std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = dir.Path()}));
}

// Gives an empty string when the file cannot be opened, so comparing with known non-empty content
// also proves that the file exists.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next open.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SqlitePrefsStorageTests, FlushedValuesSurviveReopeningAndKeysAreNeverSql) {
    support::ScratchDir dir;
    // If this key were pasted into a statement, its quote would end the text and the rest would
    // run as SQL.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        Prefs prefs = OpenPrefs(dir);
        prefs.SetInt("rq_current_level", 12);
        // The two ends of the int range must come back unchanged.
        prefs.SetInt("c_wallet_2", INT_MIN);
        prefs.SetInt(hostile, INT_MAX);
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt("rq_current_level", 13);
        ASSERT_TRUE(prefs.Flush());
        // Set after the last flush, so closing the store must drop it rather than save it.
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
    // Both folder levels are missing, and the given file name replaces the default prefs.sqlite3.
    SqlitePrefsStorage storage(PrefsSettings{.DataDir = dir / "a" / "b", .FileName = "store.db"});
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "store.db"));
    EXPECT_EQ(storage.Path(), dir / "a" / "b" / "store.db");
}

// A child process sets and flushes two keys to the same counter in a loop and reports each flush;
// it is killed at random moments. Every reopen must read the store, find both keys equal (no half
// flush) and at least the last reported counter (nothing flushed is lost).
TEST(SqlitePrefsStorageTests, AKilledProcessLeavesEveryFlushedValueReadable) {
    support::ScratchDir dir;
    // A fixed seed repeats the kill counts and delays, though where a kill lands still depends on
    // scheduling.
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
                // Continues from the stored counter, so it grows across rounds: a new store gives
                // 0 + 1 = 1, and a store left at 57 goes on with 58.
                for (int i = prefs.GetInt("a") + 1;; ++i) {
                    prefs.SetInt("a", i);
                    prefs.SetInt("filler", i * 7);
                    prefs.SetInt("b", i);
                    // _exit leaves without running destructors or the test framework's exit work,
                    // which belong to the parent. The code tells which step failed.
                    if (!prefs.Flush()) _exit(2);
                    // Reported only after the flush returned true, so each number the parent reads
                    // was already committed. A write this small to a pipe is not split, so the
                    // parent reads whole ints.
                    if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(3);
                }
            } catch (...) {
                _exit(4);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early ends the pipe,
        // and the read below fails instead of waiting forever.
        close(pipeEnds[1]);
        // Between 1 and 20 reports are awaited, so each round confirms at least one new flush.
        const int flushesBeforeKill = 1 + static_cast<int>(timing() % 20);
        for (int seen = 0; seen < flushesBeforeKill; ++seen) {
            int value = 0;
            ASSERT_EQ(read(pipeEnds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
            confirmed = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(timing() % 3000)); // land anywhere in a flush
        kill(child, SIGKILL);
        int status = 0;
        // The child must be fully gone before the reopen, since a living one still holds the
        // folder.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        Prefs reopened = OpenPrefs(dir);
        // The fallbacks differ, so missing keys cannot pass as matching ones: with all three
        // absent, a is -1 and b is -2.
        const int a = reopened.GetInt("a", -1);
        EXPECT_EQ(reopened.GetInt("b", -2), a);
        EXPECT_EQ(reopened.GetInt("filler", -3), a * 7);
        // The child may have flushed more than the parent has read, so the stored counter may be
        // ahead of the last report but not behind it.
        EXPECT_GE(a, confirmed);
    }
    // Every round adds at least one, so 30 rounds reach at least 30. Going past that shows that
    // some round confirmed several flushes.
    EXPECT_GT(confirmed, 30);
}

TEST(SqlitePrefsStorageTests, ACorruptFileIsKeptAsideWithOneErrorAndANewStoreStarts) {
    support::ScratchDir dir;
    const std::string garbage = "this is not a database, but it is the player's file\n";
    WriteBytes(dir / "prefs.sqlite3", garbage);
    // The first kept-aside name is already taken, so the new damaged file must get the next one,
    // ending in .1, and the older file must not be overwritten.
    WriteBytes(dir / "prefs.sqlite3.corrupt", "an older kept-aside file");
    {
        LogRecorder log;
        Prefs prefs = OpenPrefs(dir);
        const auto errors = log.Messages(Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((dir / "prefs.sqlite3").string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("corrupt"), std::string::npos) << errors[0];
        // Nothing can be read from the garbage, so the new store starts empty and must accept
        // saves at once.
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
        // Enough rows to fill more than three pages of 4096 bytes, so that there are whole pages
        // of data to damage.
        for (int i = 0; i < 400; ++i)
            prefs.SetInt("key_with_some_length_" + std::to_string(i), i);
        ASSERT_TRUE(prefs.Flush());
    } // closing checkpoints the log into the main file
    std::string bytes = ReadBytes(dir / "prefs.sqlite3");
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4104 to 12287: pages two and three except the first 8 bytes of page two.
    // Page one, with the file header and the schema, stays intact, so the file still looks like
    // our store until its data is checked.
    for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteBytes(dir / "prefs.sqlite3", bytes);

    LogRecorder log;
    try {
        Prefs prefs = OpenPrefs(dir);
        EXPECT_EQ(log.Messages(Level::Error).size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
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
    // The third schema has our exact prefs table but another table beside it. The fourth lacks NOT
    // NULL and is in WAL mode, where a careless open could leave a journal file behind.
    for (const char* schema : foreign) {
        SCOPED_TRACE(schema);
        support::ScratchDir other;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((other / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the bytes are taken, so the comparison starts from the finished file and
        // no other connection is open.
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
    // The folder does not exist at first, so the first open creates it under exactly this name and
    // the second must find the same one.
    auto open = [&] { return Prefs(std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = dir})); };
    {
        Prefs prefs = open();
        prefs.SetInt("k", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(open().GetInt("k"), 1);

    // A folder that cannot take a new file, even for root.
    for (const char* folder : {"/proc/self", "/proc/self/bx-data"}) {
        // The first folder exists but takes no new file; the second cannot even be created. Both
        // must end in an error that names the option for choosing another folder.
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
    // The store was made and closed by our own code first, so its schema is accepted and only the
    // rows added here are unusual.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // 9999999999 is above INT_MAX, which is 2147483647. SQLite keeps 'abc' as text even in an
    // INTEGER column, because it cannot be converted to a number.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('big', 9999999999), ('text', 'abc'), ('ok', 3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogRecorder log;
    Prefs prefs = OpenPrefs(dir);
    EXPECT_EQ(prefs.GetInt("ok"), 3);
    // A skipped row counts as absent, so a caller gets its own fallback rather than a shortened
    // number.
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("text"));
    EXPECT_EQ(log.Messages(Level::Warning).size(), 2u);
}

namespace recovery {

using support::FaultVfs;

// A store as the game leaves it after a session, closed cleanly (everything in the main file).
const std::map<std::string, int> Session = {
    {"c_wallet_0", 1234}, {"rq_current_level", 3}, {"sound_enabled", 0}, {"vibro_enabled", 0}};

// The store closes on return, so a caller can read or change the main file at once. A failed
// assertion here only leaves this helper; the calling test goes on.
void MakeSession(const support::ScratchDir& dir) {
    Prefs prefs = OpenPrefs(dir);
    for (const auto& [key, value] : Session)
        prefs.SetInt(key, value);
    ASSERT_TRUE(prefs.Flush());
}

// A missing text records a failure but still returns npos. Callers therefore assert an upper bound
// before they index with the result, and npos fails that too.
std::size_t Find(const std::string& bytes, const std::string& text, std::size_t from = 0) {
    const std::size_t at = bytes.find(text, from);
    EXPECT_NE(at, std::string::npos) << text;
    return at;
}

// Collects warnings first and then errors, not in the order they were logged. A size of one thus
// means a single message across both levels.
std::vector<std::string> StoreMessages(const LogRecorder& log) {
    std::vector<std::string> out;
    for (Level level : {Level::Warning, Level::Error})
        for (const std::string& m : log.Messages(level))
            out.push_back(m);
    return out;
}

TEST(SqlitePrefsStorageTests, StoresCarryOurMarkAndAStoreFromBeforeTheMarkIsAdoptedAndMarked) {
    support::ScratchDir dir;
    { OpenPrefs(dir); }
    const std::string made = ReadBytes(dir / "prefs.sqlite3");
    ASSERT_GE(made.size(), 100u);
    // SQLite keeps the application id in bytes 68 to 71 of its 100-byte file header, so the mark
    // can be read without opening the database.
    EXPECT_EQ(made.substr(68, 4), "BXPR");

    support::ScratchDir old;
    sqlite3* db = nullptr;
    // Built with plain SQLite and the same table but no application id, as a store from before the
    // mark would be.
    ASSERT_EQ(sqlite3_open((old / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
                           "INSERT INTO prefs VALUES ('rq_current_level', 9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogRecorder log;
    // The temporary store closes at the end of this statement, so the mark is in the main file
    // when its bytes are read below.
    EXPECT_EQ(OpenPrefs(old).GetInt("rq_current_level"), 9);
    EXPECT_TRUE(StoreMessages(log).empty());
    EXPECT_EQ(ReadBytes(old / "prefs.sqlite3").substr(68, 4), "BXPR");
}

// One flipped bit in a row's key: the full check sees the table and its index disagree, and the
// key is read back from the index. A damaged row length loses that row only, and says so.
TEST(SqlitePrefsStorageTests, ADamagedRowIsRecoveredByKeyIntoAFreshStoreWithOneMessage) {
    // One damaged byte and what must come of it. A negative FromKey reaches back into the bytes
    // SQLite stores in front of the key's text.
    struct Case {
        const char* What;
        int FromKey; // where the flipped byte sits, from the start of "rq_current_level" in the table
        unsigned char Bit;
        int Remains;      // rq_current_level after the open (0: lost)
        const char* Says; // in the one message
        Level MessageLevel;
    };
    // In the first case the letter at offset 3 is 'c', and 0x63 ^ 0x04 gives 0x67, so the row's
    // key reads "rq_gurrent_level" while the index keeps the right one. In the second, the byte
    // five before the key is the row's length: 3 bytes of header, 16 of key and 1 of value make
    // 20, and 20 ^ 0x10 leaves 4, too short to hold the key.
    for (const Case c :
         {Case{"a letter of the key", 3, 0x04, 3, "recovered: c_wallet_0=1234", Level::Warning},
          Case{"the row's length", -5, 0x10, 0, "lost: rq_current_level", Level::Error}}) {
        SCOPED_TRACE(c.What);
        support::ScratchDir dir;
        MakeSession(dir);
        std::string bytes = ReadBytes(dir / "prefs.sqlite3");
        // The table's page comes before its index's: the first spelling of the key is the row.
        const std::size_t key = Find(bytes, "rq_current_level", 4096);
        // The row must lie in the second page; a key that was not found fails here too.
        ASSERT_LT(key, 2 * 4096u);
        // The xor flips a single bit and leaves every other byte of the file alone.
        bytes[key + c.FromKey] = static_cast<char>(bytes[key + c.FromKey] ^ c.Bit);
        WriteBytes(dir / "prefs.sqlite3", bytes);

        LogRecorder log;
        {
            Prefs prefs = OpenPrefs(dir);
            EXPECT_EQ(prefs.GetInt("rq_current_level"), c.Remains);
            EXPECT_EQ(prefs.GetInt("c_wallet_0"), 1234);
            // The fallback 1 differs from the stored 0, so a 0 proves that the row survived.
            EXPECT_EQ(prefs.GetInt("vibro_enabled", 1), 0);
            prefs.SetInt("rq_current_level", 4); // a win after the recovery reaches the new store
            ASSERT_TRUE(prefs.Flush());
        }
        const auto messages = StoreMessages(log);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(log.Messages(c.MessageLevel).size(), 1u) << messages[0];
        EXPECT_NE(messages[0].find((dir / "prefs.sqlite3").string() + " was damaged"), std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find(c.Says), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("kept as " + (dir / "prefs.sqlite3.corrupt").string()), std::string::npos)
            << messages[0];
        // The kept file must be the damaged one byte for byte, without any trace of the recovery.
        EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3.corrupt") == bytes);

        // The recovered store must be healthy: the next open finds the later win and reports
        // nothing more.
        LogRecorder quiet;
        EXPECT_EQ(OpenPrefs(dir).GetInt("rq_current_level"), 4);
        EXPECT_TRUE(StoreMessages(quiet).empty()) << StoreMessages(quiet)[0];
    }
}

TEST(SqlitePrefsStorageTests, OurOwnStoreWithADamagedSchemaIsRecoveredNotRefused) {
    support::ScratchDir dir;
    MakeSession(dir);
    std::string bytes = ReadBytes(dir / "prefs.sqlite3");
    const std::size_t create = Find(bytes, "CREATE TABLE prefs (key");
    // The schema text lives in the first page. Finding it further on, or not at all, would mean
    // the wrong bytes get changed.
    ASSERT_LT(create, 4096u);
    // "CREATE TABLE prefs (" is 20 characters, so offset 20 is the 'k' and 21 the 'e'. The mark in
    // the file header is untouched, whereas the foreign files that must be refused carry none.
    bytes[create + 21] ^= 0x01; // "key" becomes "kdy": no table of ours by that schema
    WriteBytes(dir / "prefs.sqlite3", bytes);
    LogRecorder log;
    Prefs prefs = OpenPrefs(dir);
    // No session value is -1, so a lost key cannot look like a kept one.
    for (const auto& [key, value] : Session)
        EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
    ASSERT_EQ(StoreMessages(log).size(), 1u);
    EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3.corrupt") == bytes);
}

// A session killed after some saves leaves them in the journal beside the store. SQLite reads the
// journal only up to a damaged frame, so one flipped bit there silently takes back later saves.
TEST(SqlitePrefsStorageTests, ADamagedJournalIsReportedWithWhatWasKept) {
    support::ScratchDir dir;
    MakeSession(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            Prefs prefs = OpenPrefs(dir);
            // Five flushes, so the journal holds at least five saves on top of the level 3 already
            // in the main file.
            for (int level = 4; level <= 8; ++level) {
                prefs.SetInt("rq_current_level", level);
                if (!prefs.Flush()) _exit(2);
            }
            raise(SIGKILL); // the store is never closed: the journal stays
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::filesystem::path wal = dir.Path() / "prefs.sqlite3-wal";
    std::string journal = ReadBytes(wal);
    // A journal has a 32-byte header, then a 24-byte header and a 4096-byte page for each frame.
    // Five frames make 32 + 5 * 4120 = 20632 bytes.
    ASSERT_GT(journal.size(), 32 + 5 * (24 + 4096u));
    journal[journal.size() / 2] ^= 0x40; // a frame in the middle of the session's saves
    WriteBytes(wal, journal);

    LogRecorder log;
    Prefs prefs = OpenPrefs(dir);
    const int level = prefs.GetInt("rq_current_level");
    // Level 3 is in the main file and cannot be lost with the journal. Level 8 would need the last
    // save, which lies behind the damaged frame.
    EXPECT_GE(level, 3);
    EXPECT_LT(level, 8);
    const auto messages = StoreMessages(log);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(log.Messages(Level::Error).size(), 1u);
    EXPECT_NE(messages[0].find("journal"), std::string::npos) << messages[0];
    // The message must give the level the player really has now, not the one that was lost.
    EXPECT_NE(messages[0].find("rq_current_level=" + std::to_string(level)), std::string::npos)
        << messages[0];
    // The journal is kept beside the damaged store's name, with the flipped bit still in it.
    EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3.corrupt-wal") == journal);
}

TEST(SqlitePrefsStorageTests, AnotherProgramsEmptyDatabaseIsLeftByteForByte) {
    support::ScratchDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // The file has no tables, only another program's id and version in its header. Being empty is
    // therefore not enough for a database to be taken over.
    ASSERT_EQ(
        sqlite3_exec(db, "PRAGMA application_id = 1234; PRAGMA user_version = 7", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadBytes(dir / "prefs.sqlite3");
    // Setting the two values writes the header page, so this differs from the zero-length file,
    // which does become a store.
    ASSERT_FALSE(before.empty());
    EXPECT_THROW(OpenPrefs(dir), PrefsError);
    EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3") == before);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
}

TEST(SqlitePrefsStorageTests, ASecondStorageOnTheFolderIsRefusedUntilTheFirstEndsEvenByAKill) {
    support::ScratchDir dir;
    {
        Prefs first = OpenPrefs(dir);
        // The refusal must also work inside one process, where both storages belong to the same
        // program.
        try {
            OpenPrefs(dir);
            FAIL() << "expected PrefsError";
        } catch (const PrefsError& e) {
            EXPECT_NE(
                std::string(e.what()).find("another BX is using the data folder " + dir.Path().string()),
                std::string::npos)
                << e.what();
        }
    }
    // The first store closed at the end of the block, which must free the folder.
    EXPECT_NO_THROW(OpenPrefs(dir));

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            Prefs held = OpenPrefs(dir);
            // Sent only once the store is open, so the parent does not try the folder before the
            // child holds it.
            if (write(ready[1], "y", 1) != 1) _exit(2);
            // Holds the store open until the kill, so no destructor gets to release the folder.
            pause();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_THROW(OpenPrefs(dir), PrefsError);
    kill(child, SIGKILL);
    // Waiting makes sure the child is gone and its hold with it; without this the next open could
    // still be refused.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_NO_THROW(OpenPrefs(dir));
}

// Only stores opened through here use the faulty file layer, since it is chosen by name in the
// settings. Tests can therefore prepare and check files with OpenPrefs, and they install the layer
// before calling this.
Prefs OpenFaulty(const support::ScratchDir& dir) {
    return Prefs(
        std::make_unique<SqlitePrefsStorage>(PrefsSettings{.DataDir = dir.Path(), .Vfs = FaultVfs::Name}));
}

TEST(SqlitePrefsStorageTests, AStoreThatCannotBeWrittenAtOpenIsAnErrorNamingTheFileAndWhatToDo) {
    struct Case {
        const char* What;
        bool Existing;
        bool Full;
        const char* Says;
    };
    for (const Case c : {Case{"a read-only store", true, false, "read-only"},
                         Case{"a full disk, existing store", true, true, "disk is full"},
                         Case{"a full disk, new store", false, true, "disk is full"}}) {
        SCOPED_TRACE(c.What);
        support::ScratchDir dir;
        // Made through the ordinary file layer, so the faults hit only the open under test.
        if (c.Existing) MakeSession(dir);
        const std::string before = c.Existing ? ReadBytes(dir / "prefs.sqlite3") : std::string();
        FaultVfs::Install();
        // The switches are static and outlive a round, so each round sets both: a full disk fails
        // writes, and otherwise the store is read-only.
        FaultVfs::ReadOnlyStore = !c.Full;
        FaultVfs::FailWrites = c.Full;
        try {
            OpenFaulty(dir);
            // Records the failure without leaving the test, so the file check below and the
            // remaining cases still run.
            ADD_FAILURE() << "expected PrefsError";
        } catch (const PrefsError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((dir / "prefs.sqlite3").string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.Says), std::string::npos) << what;
            EXPECT_NE(what.find("--data-dir"), std::string::npos) << what;
        }
        FaultVfs::Install();
        if (c.Existing) {
            EXPECT_TRUE(ReadBytes(dir / "prefs.sqlite3") == before);
        }
    }
}

// A disk that fills during play: the values stay in memory, the player is told once, and the first
// flush after space comes back saves everything, the three won levels included.
TEST(SqlitePrefsStorageTests, ADiskFullDuringPlayIsReportedOnceAndEverythingIsSavedWhenSpaceReturns) {
    support::ScratchDir dir;
    MakeSession(dir);
    FaultVfs::Install();
    LogRecorder log;
    {
        Prefs prefs = OpenFaulty(dir);
        // Switched on after the open, so the store starts healthy and only the saves during play
        // fail.
        FaultVfs::FailWrites = true;
        // Six flushes fail, two for each level. Newer values replace older pending ones, so what
        // waits at the end is level 6 and wallet 1234 + 6 = 1240.
        for (int level = 4; level <= 6; ++level) {
            prefs.SetInt("rq_current_level", level);
            EXPECT_FALSE(prefs.Flush());
            prefs.SetInt("c_wallet_0", 1234 + level);
            EXPECT_FALSE(prefs.Flush());
        }
        EXPECT_TRUE(prefs.IsFailing());
        const auto errors = log.Messages(Level::Error);
        // One error for six failed flushes: the first failure is reported and the repeats stay
        // quiet.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("progress is not being saved"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find((dir / "prefs.sqlite3").string()), std::string::npos) << errors[0];
        EXPECT_NE(prefs.GetFailure().find("full"), std::string::npos) << prefs.GetFailure();

        FaultVfs::FailWrites = false;
        // Only this key is new, but the flush must also carry the level and wallet still pending
        // from the failed ones.
        prefs.SetInt("vibro_enabled", 1);
        EXPECT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.IsFailing());
        EXPECT_EQ(prefs.PendingCount(), 0u);
        EXPECT_EQ(log.Messages(Level::Error).size(), 1u);
    }
    // Install is called again before the check, which opens the store through the ordinary file
    // layer and so reads what really reached the disk.
    FaultVfs::Install();
    Prefs reopened = OpenPrefs(dir);
    EXPECT_EQ(reopened.GetInt("rq_current_level"), 6);
    EXPECT_EQ(reopened.GetInt("c_wallet_0"), 1240);
    EXPECT_EQ(reopened.GetInt("vibro_enabled"), 1);
}

TEST(SqlitePrefsStorageTests, AnEmptyFileBecomesAStoreWithAWarning) {
    support::ScratchDir dir;
    // SQLite accepts a zero-length file as a new database, so nothing is damaged or kept aside.
    // The warning is the only sign that a file was there and held nothing.
    WriteBytes(dir / "prefs.sqlite3", "");
    LogRecorder log;
    Prefs prefs = OpenPrefs(dir);
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.Flush());
    ASSERT_EQ(log.Messages(Level::Warning).size(), 1u);
    EXPECT_NE(log.Messages(Level::Warning)[0].find("empty file"), std::string::npos);
}

} // namespace recovery

} // namespace

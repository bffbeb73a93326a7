#pragma once
// The store on disk: one SQLite file in the data folder, written in WAL mode with full syncs and
// one transaction per flush, so a killed process leaves the last flushed state and never a part of
// a flush. Every statement binds its values; no text is ever pasted into SQL.
//
// Opening decides first whose file it is: our mark (the database's application id, written when
// the store is made), else our exact table (stores made before the mark). Another program's
// database is never touched. Our own file is checked in full, journal included; a damaged one is
// copied aside byte for byte, every row that still reads back is carried into a fresh store, and
// one message says what was recovered and what was lost. A file that is not a database at all is
// copied aside the same way and a fresh store starts. The folder is locked for the life of the
// storage, and a store that cannot be written is an error at open, not a run that saves nothing.

#include "platform/prefs/DataDir.h"
#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/IPrefsStorage.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::prefs {

struct PrefsSettings {
    std::filesystem::path DataDir = DefaultDataDir(); // created when missing
    std::string FileName = "prefs.sqlite3";
    std::string Vfs =
        ""; ///< SQLite's file layer by name; empty: the default (tests inject faults through theirs)
};

class SqlitePrefsStorage final : public IPrefsStorage {
public:
    /// Our mark in the database header (its application id): "BXPR".
    static constexpr std::uint32_t ApplicationId = 0x42585052;

    /// Locks the data folder, then opens, recovers or creates the store file (see the top of this
    /// file). PrefsError naming the file and what to do when the folder is in use, the file is
    /// another program's, or the store cannot be written.
    explicit SqlitePrefsStorage(const PrefsSettings& settings);
    ~SqlitePrefsStorage() override;
    SqlitePrefsStorage(const SqlitePrefsStorage&) = delete;
    SqlitePrefsStorage& operator=(const SqlitePrefsStorage&) = delete;

    /// The values read at open.
    std::map<std::string, int> LoadAll() override { return _loaded; }
    bool Save(const std::vector<std::pair<std::string, int>>& values) override;
    std::string LastSaveError() const override { return _lastError; }

    const std::filesystem::path& Path() const { return _path; }

private:
    void Open();
    void OpenConnection();
    void CreateStore(const std::map<std::string, int>& values);
    void Close();

    std::filesystem::path _path;
    std::string _vfs;
    std::unique_ptr<DataDirLock> _lock;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    std::map<std::string, int> _loaded;
    std::string _lastError;
};

} // namespace platform::prefs

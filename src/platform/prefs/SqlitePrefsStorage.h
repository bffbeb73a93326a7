#pragma once
// The store on disk: one SQLite file in the data folder, written in WAL mode with full syncs and
// one transaction per flush, so a killed process leaves the last flushed state and never a part of
// a flush. Every statement binds its values; no text is ever pasted into SQL.

#include "platform/prefs/DataDir.h"
#include "platform/prefs/IPrefsStorage.h"

#include <filesystem>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::prefs {

struct PrefsSettings {
    std::filesystem::path DataDir = DefaultDataDir(); // created when missing
    std::string FileName = "prefs.sqlite3";
};

class SqlitePrefsStorage final : public IPrefsStorage {
public:
    /// Opens or creates the store file. PrefsError (naming the file, which is left alone) when it
    /// cannot be opened or read. A corrupt file is kept aside as "<file>.corrupt" with an error in
    /// the log, and an empty store starts in its place.
    explicit SqlitePrefsStorage(const PrefsSettings& settings);
    ~SqlitePrefsStorage() override;
    SqlitePrefsStorage(const SqlitePrefsStorage&) = delete;
    SqlitePrefsStorage& operator=(const SqlitePrefsStorage&) = delete;

    std::map<std::string, int> LoadAll() override;
    bool Save(const std::vector<std::pair<std::string, int>>& values) override;

    const std::filesystem::path& Path() const { return _path; }

private:
    void OpenChecked();
    void Close();
    std::filesystem::path KeepAside();

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

} // namespace platform::prefs

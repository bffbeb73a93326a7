#include "platform/prefs/SqlitePrefsStorage.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsError.h"

#include <sqlite3.h>

#include <climits>
#include <string_view>
#include <system_error>

namespace platform::prefs {

namespace {

// The file is damaged or is not a database: it is kept aside and the store starts again.
struct CorruptStore {
    std::string Reason;
};

// The integrity check lists every damaged page over many lines; one line of it is enough for a log.
std::string FirstProblem(const char* report) {
    std::string text = report != nullptr ? report : "";
    const std::string header = "*** in database main ***\n";
    if (text.rfind(header, 0) == 0) text.erase(0, header.size());
    text = text.substr(0, text.find('\n'));
    return "integrity check failed: " + text;
}

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void Fail(sqlite3* db, int code, const std::filesystem::path& path, std::string_view doing) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (IsCorruption(code)) throw CorruptStore{reason};
    throw PrefsError("cannot " + std::string(doing) + " the preferences store " + path.string() + ": " +
                     reason);
}

void Execute(sqlite3* db, const char* sql, const std::filesystem::path& path, std::string_view doing) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail(db, code, path, doing);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql, const std::filesystem::path& path, std::string_view doing) {
        const int code = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
        if (code != SQLITE_OK) Fail(db, code, path, doing);
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

} // namespace

SqlitePrefsStorage::SqlitePrefsStorage(const PrefsSettings& settings)
    : _path(settings.DataDir / settings.FileName) {
    std::error_code error;
    std::filesystem::create_directories(settings.DataDir, error);
    if (error)
        throw PrefsError("cannot create the data folder " + settings.DataDir.string() +
                         " for the preferences store (" + error.message() +
                         "); pass --data-dir with a folder the game may write to");
    try {
        try {
            OpenChecked();
        } catch (const CorruptStore& corrupt) {
            Close();
            const std::filesystem::path aside = KeepAside();
            log::Log::Error("preferences store {} is corrupt ({}); kept it as {} and started an empty store",
                            _path.string(), corrupt.Reason, aside.string());
            OpenChecked();
        }
    } catch (const CorruptStore& again) {
        Close();
        throw PrefsError("cannot create the preferences store " + _path.string() + ": " + again.Reason);
    } catch (...) {
        Close();
        throw;
    }
}

SqlitePrefsStorage::~SqlitePrefsStorage() {
    Close();
}

void SqlitePrefsStorage::Close() {
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close_v2(_db);
    _db = nullptr;
}

namespace {

// The table exactly as this store creates it; SQLite keeps the text of the CREATE statement.
constexpr const char* TableSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

bool IsNotWritable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

std::string WritableHint(const std::filesystem::path& folder) {
    return "the data folder " + folder.string() +
           " is not writable; make it writable or pass --data-dir with a folder the game may write to";
}

// Reads the schema of an existing file through a read-only connection, so nothing in the file
// (not even the journal mode in its header) changes before it is known to be ours. True for our
// own table or an empty database.
bool IsOurs(const std::filesystem::path& path) {
    // Without a journal beside it the file alone holds the schema: read it as immutable, so not even
    // the side files of a read-only connection appear next to another program's database.
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    std::error_code ec;
    uri += std::filesystem::exists(path.string() + "-wal", ec) ? "?mode=ro" : "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    struct Closer {
        sqlite3* Db;
        ~Closer() { sqlite3_close_v2(Db); }
    } closer{db};
    if (code != SQLITE_OK) Fail(db, code, path, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", path, "check");
    int rows = 0;
    bool ours = true;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(schema.Get())) == SQLITE_ROW) {
        ++rows;
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.Get(), column));
            return t != nullptr ? std::string(t) : std::string();
        };
        const bool sqlIsNull = sqlite3_column_type(schema.Get(), 3) == SQLITE_NULL;
        const bool table = text(0) == "table" && text(1) == "prefs" && text(2) == "prefs" && !sqlIsNull &&
                           text(3) == TableSql;
        const bool index =
            text(0) == "index" && text(1) == "sqlite_autoindex_prefs_1" && text(2) == "prefs" && sqlIsNull;
        if (!table && !index) ours = false;
    }
    if (step != SQLITE_DONE) Fail(db, step, path, "check");
    return ours && (rows == 0 || rows == 2);
}

} // namespace

void SqlitePrefsStorage::OpenChecked() {
    std::error_code exists;
    if (std::filesystem::exists(_path, exists) && std::filesystem::file_size(_path, exists) > 0 &&
        !IsOurs(_path))
        throw PrefsError("the preferences store " + _path.string() +
                         " belongs to another program (it is a database without exactly our table prefs); "
                         "it was left unchanged: move it away or pass --data-dir with another folder");
    const int code =
        sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        if (IsNotWritable(code))
            throw PrefsError("cannot open the preferences store " + _path.string() + ": " +
                             WritableHint(_path.parent_path()));
        Fail(_db, code, _path, "open");
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another instance of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(_db, 2000);
    {
        Statement check(_db, "PRAGMA quick_check", _path, "check");
        const int step = sqlite3_step(check.Get());
        if (step != SQLITE_ROW) Fail(_db, step, _path, "check");
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (result == nullptr || std::string_view(result) != "ok") throw CorruptStore{FirstProblem(result)};
    }
    try {
        // WAL with full syncs: a commit is on disk when it returns, and a crash rolls back to the last one.
        Execute(_db, "PRAGMA journal_mode=WAL", _path, "open");
        Execute(_db, "PRAGMA synchronous=FULL", _path, "open");
        Execute(_db, (std::string(TableSql).insert(13, "IF NOT EXISTS ")).c_str(), _path, "create");
    } catch (const PrefsError&) {
        if (IsNotWritable(sqlite3_extended_errcode(_db)))
            throw PrefsError("cannot write the preferences store " + _path.string() + ": " +
                             WritableHint(_path.parent_path()));
        throw;
    }
    const int prepared = sqlite3_prepare_v2(_db,
                                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT "
                                            "(key) DO UPDATE SET value = excluded.value",
                                            -1, &_upsert, nullptr);
    if (prepared != SQLITE_OK) Fail(_db, prepared, _path, "read");
}

std::filesystem::path SqlitePrefsStorage::KeepAside() {
    // Never overwrite an older kept-aside file: number the newer ones.
    std::filesystem::path aside = _path.string() + ".corrupt";
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = _path.string() + ".corrupt." + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(_path, aside, error);
    if (error)
        throw PrefsError("cannot keep the corrupt preferences store " + _path.string() +
                         " aside: " + error.message());
    // The journal files belong to the damaged file: they must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path side = _path.string() + suffix;
        if (std::filesystem::exists(side)) std::filesystem::rename(side, aside.string() + suffix, error);
    }
    return aside;
}

std::map<std::string, int> SqlitePrefsStorage::LoadAll() {
    std::map<std::string, int> values;
    Statement select(_db, "SELECT key, value FROM prefs", _path, "read");
    int step = SQLITE_ROW;
    try {
        while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
            const std::string name = key != nullptr ? key : "";
            const sqlite3_int64 value = sqlite3_column_int64(select.Get(), 1);
            if (sqlite3_column_type(select.Get(), 1) != SQLITE_INTEGER || value < INT_MIN ||
                value > INT_MAX) {
                log::Log::Warning(
                    "preferences store {}: the value of \"{}\" is not a 32-bit integer; ignored",
                    _path.string(), name);
                continue;
            }
            values[name] = static_cast<int>(value);
        }
        if (step != SQLITE_DONE) Fail(_db, step, _path, "read");
    } catch (const CorruptStore& corrupt) {
        throw PrefsError("cannot read the preferences store " + _path.string() + ": " + corrupt.Reason);
    }
    return values;
}

bool SqlitePrefsStorage::Save(const std::vector<std::pair<std::string, int>>& values) {
    auto failed = [&](const char* doing) {
        log::Log::Error("cannot {} the preferences store {}: {}", doing, _path.string(), sqlite3_errmsg(_db));
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_reset(_upsert);
        return false;
    };
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("write");
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(_upsert, 2, value);
        if (sqlite3_step(_upsert) != SQLITE_DONE) return failed("write");
        sqlite3_reset(_upsert);
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("save");
    return true;
}

} // namespace platform::prefs

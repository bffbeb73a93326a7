#include "platform/prefs/SqlitePrefsStorage.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsError.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace platform::prefs {

namespace {
// In a browser the data folder lives in memory, mirrored in the browser's IndexedDB by the page: a
// commit outlives a reload or a closed tab only once it is copied there, so each one is.
void Persist() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["bxPersist"]) Module["bxPersist"]();
    });
#endif
}
} // namespace

namespace {

namespace fs = std::filesystem;

// The table exactly as this store creates it; SQLite keeps the text of the CREATE statement.
constexpr const char* TableSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Our own file is damaged (or is not a database): its rows are recovered into a fresh store.
struct Damaged {
    std::string Reason;
};

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsNotWritable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH || primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

std::string WriteHint(const fs::path& path) {
    return "make " + path.string() +
           " and its folder writable (and free some disk space), or pass --data-dir " +
           "with a folder the game may write to";
}

std::string Reason(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// A SQLite failure while opening: damage goes down the recovery path, anything else stops the run.
[[noreturn]] void Fail(sqlite3* db, int code, const fs::path& path, std::string_view doing) {
    const std::string reason = Reason(db, code);
    if (IsCorruption(code)) throw Damaged{reason};
    if (IsNotWritable(code))
        throw PrefsError("cannot " + std::string(doing) + " the preferences store " + path.string() + " (" +
                         reason + "); " + WriteHint(path));
    throw PrefsError("cannot " + std::string(doing) + " the preferences store " + path.string() + ": " +
                     reason);
}

void Execute(sqlite3* db, const char* sql, const fs::path& path, std::string_view doing) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail(db, sqlite3_extended_errcode(db), path, doing);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql, const fs::path& path, std::string_view doing) {
        const int code = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
        if (code != SQLITE_OK) Fail(db, sqlite3_extended_errcode(db), path, doing);
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

struct Connection {
    sqlite3* Db = nullptr;
    ~Connection() { sqlite3_close_v2(Db); }
};

const char* VfsName(const std::string& vfs) {
    return vfs.empty() ? nullptr : vfs.c_str();
}

std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t != nullptr ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                        : std::string();
}

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool SyncFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes a new file that must not exist yet (an earlier kept-aside file is never overwritten).
bool WriteNewFile(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(path.c_str());
    return ok;
}

void RemoveSideFiles(const fs::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        fs::remove(path.string() + suffix, ignored);
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// --- Whose file is it -------------------------------------------------------------------------

enum class Owner { Empty, NotADatabase, Marked, Foreign, Unmarked };

constexpr std::string_view SqliteMagic{"SQLite format 3\0", 16};

// Reads the schema of an unmarked database through a read-only connection, so nothing in the
// file (not even the journal mode in its header) changes before it is known to be ours. True for
// exactly our table, as stores were made before they carried the mark.
bool HasExactlyOurTable(const fs::path& path, const std::string& vfs) {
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
    uri += fs::exists(path.string() + "-wal", ec) ? "?mode=ro" : "?mode=ro&immutable=1";
    Connection c;
    const int code =
        sqlite3_open_v2(uri.c_str(), &c.Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, VfsName(vfs));
    if (code != SQLITE_OK) Fail(c.Db, code, path, "check");
    sqlite3_extended_result_codes(c.Db, 1);
    Statement schema(c.Db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", path,
                     "check");
    int rows = 0;
    bool ours = true;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(schema.Get())) == SQLITE_ROW) {
        ++rows;
        const bool sqlIsNull = sqlite3_column_type(schema.Get(), 3) == SQLITE_NULL;
        const bool table = Text(schema.Get(), 0) == "table" && Text(schema.Get(), 1) == "prefs" &&
                           Text(schema.Get(), 2) == "prefs" && !sqlIsNull &&
                           Text(schema.Get(), 3) == TableSql;
        const bool index = Text(schema.Get(), 0) == "index" &&
                           Text(schema.Get(), 1) == "sqlite_autoindex_prefs_1" &&
                           Text(schema.Get(), 2) == "prefs" && sqlIsNull;
        if (!table && !index) ours = false;
    }
    if (step != SQLITE_DONE) Fail(c.Db, sqlite3_extended_errcode(c.Db), path, "check");
    return ours && rows == 2;
}

Owner FindOwner(const fs::path& path) {
    std::error_code ec;
    const bool hasWal =
        fs::exists(path.string() + "-wal", ec) && fs::file_size(path.string() + "-wal", ec) > 0;
    if (!fs::exists(path, ec)) return hasWal ? Owner::NotADatabase : Owner::Empty;
    if (!fs::is_regular_file(path, ec))
        throw PrefsError(
            "cannot open the preferences store " + path.string() +
            ": it is not a file; it was left unchanged: move it away or pass --data-dir with another "
            "folder");
    const auto bytes = ReadBytes(path);
    if (!bytes)
        throw PrefsError("cannot read the preferences store " + path.string() + "; " + WriteHint(path));
    if (bytes->empty()) return hasWal ? Owner::NotADatabase : Owner::Empty;
    if (bytes->size() < 100 || bytes->compare(0, SqliteMagic.size(), SqliteMagic) != 0)
        return Owner::NotADatabase;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes->data());
    if (BigEndian32(header + 68) == SqlitePrefsStorage::ApplicationId) return Owner::Marked;
    return Owner::Unmarked;
}

// --- The journal --------------------------------------------------------------------------------

// SQLite ignores the journal from its first frame that fails its checksum, silently: a flipped bit
// there takes back every later save. This reads the journal as SQLite would and says where the
// saves stop being readable while more were written after.
std::string FindJournalDamage(const fs::path& walPath) {
    const auto bytes = ReadBytes(walPath);
    if (!bytes || bytes->size() < 32) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->data());
    const std::uint32_t magic = BigEndian32(p);
    const std::uint32_t pageSize = BigEndian32(p + 8);
    if ((magic & 0xfffffffe) != 0x377f0682 || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)))
        return "its journal has a damaged header";
    const bool bigEndian = (magic & 1) != 0;
    auto word = [&](const unsigned char* q) {
        return bigEndian ? BigEndian32(q)
                         : (std::uint32_t(q[3]) << 24) | (std::uint32_t(q[2]) << 16) |
                               (std::uint32_t(q[1]) << 8) | q[0];
    };
    auto sum = [&](const unsigned char* q, std::size_t n, std::array<std::uint32_t, 2> s) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            s[0] += word(q + i) + s[1];
            s[1] += word(q + i + 4) + s[0];
        }
        return s;
    };
    std::array<std::uint32_t, 2> chain = sum(p, 24, {0, 0});
    const std::size_t frameSize = 24 + pageSize;
    const std::size_t frames = (bytes->size() - 32) / frameSize;
    // A bad header makes SQLite skip the whole journal.
    if (chain[0] != BigEndian32(p + 24) || chain[1] != BigEndian32(p + 28))
        return frames > 0 ? "its journal has a damaged header, so none of the saves in it could be read back"
                          : std::string();
    int saves = 0;
    std::uint32_t validFrames = 0;
    bool bad = false;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* f = p + 32 + i * frameSize;
        const bool ourSalt = std::memcmp(f + 8, p + 16, 8) == 0;
        const bool commit = BigEndian32(f + 4) != 0;
        if (!ourSalt) break; // frames of an earlier round of the journal: the end
        if (!bad) {
            std::array<std::uint32_t, 2> next = sum(f, 8, chain);
            next = sum(f + 24, pageSize, next);
            if (next[0] == BigEndian32(f + 16) && next[1] == BigEndian32(f + 20)) {
                chain = next;
                saves += commit ? 1 : 0;
                ++validFrames;
                continue;
            }
            bad = true;
        }
        // A save completed at or after the damage can no longer be read back. A damaged frame of a
        // save never completed is what a kill in the middle of a save leaves: nothing saved is lost.
        if (commit)
            return "its journal is damaged after " + std::to_string(saves) +
                   " readable saves of the last session; the saves after them could not be read back";
    }
    // The shared index beside the journal records how far the journal reached at the last save; a
    // journal that ends before that lost its last saves (cut short by something other than SQLite).
    if (const auto shm = ReadBytes(walPath.string().substr(0, walPath.string().size() - 4) + "-shm");
        shm && shm->size() >= 96 && std::memcmp(shm->data(), shm->data() + 48, 48) == 0) {
        const auto* h = reinterpret_cast<const unsigned char*>(shm->data());
        auto native32 = [](const unsigned char* q) {
            std::uint32_t v = 0;
            std::memcpy(&v, q, 4);
            return v;
        };
        const bool initialised = h[12] != 0;
        const std::uint32_t lastFrame = native32(h + 16);
        // The index keeps the journal's salts as the journal header stores them, byte for byte.
        const bool sameJournal = std::memcmp(h + 32, p + 16, 8) == 0;
        if (initialised && sameJournal && lastFrame > validFrames)
            return "its journal ends after " + std::to_string(saves) +
                   " saves of the last session, before the last " +
                   "save its index records; the saves after them could not be read back";
    }
    return {};
}

// --- Reading what survives -----------------------------------------------------------------------

struct Recovery {
    std::map<std::string, int> Values;
    std::vector<std::string> Lost;
};

// Every row that reads back, by key: the table and its index are read each from both ends and
// row by row, so damage in one row or page costs that row only. A key that the table and the index
// spell differently (one of them has a flipped bit) keeps its value under both spellings.
Recovery RecoverRows(const fs::path& copy, const std::string& vfs) {
    Recovery out;
    Connection c;
    if (sqlite3_open_v2(copy.c_str(), &c.Db, SQLITE_OPEN_READWRITE, VfsName(vfs)) != SQLITE_OK) return out;
    struct Row {
        std::string Key;
        std::optional<int> Value;
    };
    std::map<sqlite3_int64, Row> table;
    std::map<sqlite3_int64, std::string> index;
    auto scan = [&](const char* sql, sqlite3_int64 rowid, bool fromIndex) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(c.Db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;
        }
        if (rowid != 0) sqlite3_bind_int64(stmt, 1, rowid);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
            if (fromIndex) {
                index.emplace(id, Text(stmt, 1));
                continue;
            }
            Row row{Text(stmt, 1), std::nullopt};
            const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
            if (sqlite3_column_type(stmt, 2) == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX)
                row.Value = static_cast<int>(value);
            table.emplace(id, row);
        }
        sqlite3_finalize(stmt);
    };
    scan("SELECT rowid, key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key", 0, true);
    scan("SELECT rowid, key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key DESC", 0, true);
    scan("SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid", 0, false);
    scan("SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid DESC", 0, false);
    std::set<sqlite3_int64> rowids;
    sqlite3_int64 highest = 0;
    for (const auto& [id, key] : index)
        rowids.insert(id), highest = std::max(highest, id);
    for (const auto& [id, row] : table)
        highest = std::max(highest, id);
    // Rows are numbered from 1 and never deleted: every row has a number near the count. A damaged
    // number far beyond is probed on its own, not counted up to.
    const auto seen = static_cast<sqlite3_int64>(table.size() + index.size());
    for (sqlite3_int64 id = 1; id <= std::min(highest, seen + 64) + 16; ++id)
        rowids.insert(id);
    for (sqlite3_int64 id : rowids)
        if (!table.count(id))
            scan("SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid = ?1", id, false);

    // Rows whose two spellings agree first, so a damaged spelling never replaces a sound key.
    std::vector<std::pair<std::string, int>> doubtful;
    for (const auto& [id, row] : table) {
        const auto indexed = index.find(id);
        if (!row.Value) {
            out.Lost.push_back(indexed != index.end() ? indexed->second : row.Key);
            continue;
        }
        if (indexed == index.end() || indexed->second == row.Key) {
            out.Values[row.Key] = *row.Value;
            continue;
        }
        doubtful.emplace_back(row.Key, *row.Value);
        doubtful.emplace_back(indexed->second, *row.Value);
    }
    for (const auto& [key, value] : doubtful)
        out.Values.emplace(key, value);
    for (const auto& [id, key] : index)
        if (!table.count(id) && !out.Values.count(key)) out.Lost.push_back(key);
    return out;
}

// Page 1 of a store as CreateStore makes it (schema, table at page 2, its index at page 3), for a
// file of `pages` pages of `pageSize` bytes. Empty when SQLite cannot make one.
std::string OurFirstPage(std::uint32_t pageSize, std::uint32_t pages) {
    Connection c;
    if (sqlite3_open(":memory:", &c.Db) != SQLITE_OK) return {};
    const std::string sql = "PRAGMA page_size = " + std::to_string(pageSize) + "; " + TableSql;
    if (sqlite3_exec(c.Db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return {};
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(c.Db, "main", &size, 0);
    if (bytes == nullptr) return {};
    std::string page;
    if (size >= static_cast<sqlite3_int64>(pageSize))
        page.assign(reinterpret_cast<const char*>(bytes), pageSize);
    sqlite3_free(bytes);
    if (page.size() < 100) return {};
    // WAL mode, so the journal beside the damaged file is read with it.
    page[18] = page[19] = 2;
    // The header's page count, valid because the change counter it is checked against is the template's.
    for (int i = 0; i < 4; ++i)
        page[static_cast<std::size_t>(28 + i)] = static_cast<char>((pages >> (24 - 8 * i)) & 0xff);
    return page;
}

// The store's first page holds its schema; when that is what was damaged, no row can be found by
// name at all, though the rows themselves are intact on the pages every store of ours has them on.
std::optional<std::string> WithOurFirstPage(const std::string& bytes) {
    if (bytes.size() < 100) return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint32_t pageSize = (std::uint32_t(header[16]) << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) || bytes.size() % pageSize != 0)
        pageSize = 4096;
    if (bytes.size() < 3 * std::size_t(pageSize)) return std::nullopt;
    const std::string first = OurFirstPage(pageSize, static_cast<std::uint32_t>(bytes.size() / pageSize));
    if (first.empty()) return std::nullopt;
    std::string rebuilt = first + bytes.substr(pageSize);
    // The table's and the index's pages begin with their kind; a damaged kind hides every row on them.
    // A store of a few rows has each on one leaf page.
    auto leaf = [&](std::size_t page, char kind) {
        char& flag = rebuilt[page * pageSize];
        if (flag != 0x02 && flag != 0x05 && flag != 0x0a && flag != 0x0d) flag = kind;
    };
    leaf(1, 0x0d);
    leaf(2, 0x0a);
    return rebuilt;
}

// A key as a message shows it: a damaged one may hold any bytes.
std::string Printable(const std::string& key) {
    std::string out = key;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return out;
}

std::string ListValues(const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [key, value] : values)
        text += (text.empty() ? "" : ", ") + Printable(key) + "=" + std::to_string(value);
    return text;
}

std::string ListKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "" : ", ") + Printable(key);
    return text;
}

// Copies the damaged file (and its journal) beside it under the first free name, never over an
// earlier kept-aside file. The name of the copy.
fs::path KeepCopy(const fs::path& path, const std::optional<std::string>& main,
                  const std::optional<std::string>& wal) {
    for (int n = 0; n < 1000; ++n) {
        const fs::path aside = path.string() + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        std::error_code ec;
        if (fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec)) continue;
        if (!WriteNewFile(aside, main ? *main : std::string())) break;
        if (wal && !WriteNewFile(aside.string() + "-wal", *wal)) break;
        return aside;
    }
    throw PrefsError("cannot keep a copy of the damaged preferences store " + path.string() + " beside it; " +
                     WriteHint(path));
}

} // namespace

SqlitePrefsStorage::SqlitePrefsStorage(const PrefsSettings& settings)
    : _path(settings.DataDir / settings.FileName), _vfs(settings.Vfs) {
    std::error_code error;
    fs::create_directories(settings.DataDir, error);
    if (error)
        throw PrefsError("cannot create the data folder " + settings.DataDir.string() +
                         " for the preferences store (" + error.message() +
                         "); pass --data-dir with a folder the game may write to");
    _lock = std::make_unique<DataDirLock>(settings.DataDir);
    try {
        Open();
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

void SqlitePrefsStorage::Open() {
    // A fresh store being made when an earlier run was killed: never finished, never used.
    const fs::path fresh = _path.string() + ".new";
    std::error_code ignored;
    fs::remove(fresh, ignored);
    RemoveSideFiles(fresh);

    const Owner owner = FindOwner(_path);
    if (owner == Owner::Empty) {
        std::error_code ec;
        const bool existed = fs::exists(_path, ec);
        CreateStore({});
        OpenConnection();
        // This store never leaves an empty file behind; one found here lost whatever it held.
        if (existed)
            log::Log::Warning("preferences store {} was an empty file; a new store was made in its place",
                              _path.string());
        return;
    }
    // The bytes as found, before any connection (whose close would fold the journal into the file):
    // these are what is kept aside and what the rows are recovered from.
    const auto foundMain = ReadBytes(_path);
    const auto foundWal = ReadBytes(_path.string() + "-wal");
    std::string damage;
    bool journalDamaged = false;
    if (owner == Owner::NotADatabase) {
        damage = "it is not a database";
    } else {
        if (owner == Owner::Unmarked) {
            bool ours = true;
            try {
                ours = HasExactlyOurTable(_path, _vfs);
            } catch (const Damaged&) {
                // An unmarked file whose schema cannot be read: a store of ours from before the mark
                // as likely as anything; it is kept byte for byte either way.
            }
            if (!ours)
                throw PrefsError(
                    "the preferences store " + _path.string() +
                    " belongs to another program (a database without our mark or our table); it was "
                    "left unchanged: move it away or pass --data-dir with another folder");
        }
        damage = FindJournalDamage(_path.string() + "-wal");
        journalDamaged = !damage.empty();
        if (damage.empty()) {
            try {
                OpenConnection();
                return;
            } catch (const Damaged& d) {
                damage = d.Reason;
            }
            Close();
        }
    }

    // Read what survives from a copy, so the damaged file itself is only ever read.
    Recovery recovered;
    // A file whose first bytes no longer say "database" but that still carries our mark is ours.
    const bool markedJunk =
        owner == Owner::NotADatabase && foundMain && foundMain->size() >= 72 &&
        BigEndian32(reinterpret_cast<const unsigned char*>(foundMain->data()) + 68) == ApplicationId;
    if (owner != Owner::NotADatabase || markedJunk) {
        const fs::path scratch = _path.string() + ".recover";
        fs::remove(scratch, ignored);
        RemoveSideFiles(scratch);
        auto readFrom = [&](const std::string& bytes) {
            fs::remove(scratch, ignored);
            RemoveSideFiles(scratch);
            Recovery rows;
            if (WriteNewFile(scratch, bytes) &&
                (!foundWal || WriteNewFile(scratch.string() + "-wal", *foundWal)))
                rows = RecoverRows(scratch, _vfs);
            fs::remove(scratch, ignored);
            RemoveSideFiles(scratch);
            return rows;
        };
        if (foundMain) recovered = readFrom(*foundMain);
        if (foundMain && recovered.Values.empty())
            if (const auto rebuilt = WithOurFirstPage(*foundMain)) {
                Recovery second = readFrom(*rebuilt);
                if (!second.Values.empty()) recovered = std::move(second);
            }
    }
    const fs::path aside = KeepCopy(_path, foundMain, foundWal);
    CreateStore(recovered.Values);
    OpenConnection();

    std::string message = "preferences store " + _path.string() + " was damaged (" + damage +
                          "); its bytes are kept as " + aside.string() + " and a new store was made";
    if (recovered.Values.empty() && recovered.Lost.empty())
        message += owner == Owner::NotADatabase
                       ? "; nothing in it could be read, so progress starts again"
                       : "; no saved value could be read back, so progress starts again";
    else
        message += "; recovered: " + (recovered.Values.empty() ? "nothing" : ListValues(recovered.Values)) +
                   "; lost: " + (recovered.Lost.empty() ? "nothing" : ListKeys(recovered.Lost));
    if (recovered.Lost.empty() && !recovered.Values.empty() && !journalDamaged)
        log::Log::Warning(message);
    else
        log::Log::Error(message);
}

void SqlitePrefsStorage::CreateStore(const std::map<std::string, int>& values) {
    // Made whole under another name and moved into place in one step, so a kill leaves either the
    // old file or the complete new one, never a half-made store that would count as another program's.
    const fs::path fresh = _path.string() + ".new";
    {
        Connection c;
        const int code =
            sqlite3_open_v2(fresh.c_str(), &c.Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, VfsName(_vfs));
        if (code != SQLITE_OK) Fail(c.Db, code, _path, "create");
        sqlite3_extended_result_codes(c.Db, 1);
        Execute(c.Db, "BEGIN", _path, "create");
        Execute(c.Db, ("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str(), _path, "create");
        Execute(c.Db, TableSql, _path, "create");
        Statement insert(c.Db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", _path, "create");
        for (const auto& [key, value] : values) {
            sqlite3_bind_text(insert.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert.Get(), 2, value);
            if (sqlite3_step(insert.Get()) != SQLITE_DONE)
                Fail(c.Db, sqlite3_extended_errcode(c.Db), _path, "create");
            sqlite3_reset(insert.Get());
        }
        Execute(c.Db, "COMMIT", _path, "create");
        Execute(c.Db, "PRAGMA journal_mode=WAL", _path, "create");
    } // closing folds the journal into the file and removes it
    if (!SyncFile(fresh))
        throw PrefsError("cannot create the preferences store " + _path.string() + "; " + WriteHint(_path));
    // The journal of the file being replaced must not be replayed into the new one.
    RemoveSideFiles(_path);
    std::error_code error;
    fs::rename(fresh, _path, error);
    if (error)
        throw PrefsError("cannot create the preferences store " + _path.string() + " (" + error.message() +
                         "); " + WriteHint(_path));
    SyncFile(_path.parent_path());
}

void SqlitePrefsStorage::OpenConnection() {
    const int code = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE, VfsName(_vfs));
    if (code != SQLITE_OK) Fail(_db, code, _path, "open");
    sqlite3_extended_result_codes(_db, 1);
    // A script or tool may hold the write lock for a moment.
    sqlite3_busy_timeout(_db, 2000);
    // A file SQLite could only open for reading saves nothing: say so now, not after a session.
    if (sqlite3_db_readonly(_db, "main") == 1)
        throw PrefsError("cannot write the preferences store " + _path.string() + " (it is read-only); " +
                         WriteHint(_path));
    {
        // The full check compares every index with its table: a row whose key no longer matches
        // its index entry reads as missing by key, and a later save would write through the stale
        // index into the damaged row.
        Statement check(_db, "PRAGMA integrity_check", _path, "check");
        const int step = sqlite3_step(check.Get());
        if (step != SQLITE_ROW) Fail(_db, sqlite3_extended_errcode(_db), _path, "check");
        const std::string result = Text(check.Get(), 0);
        if (result != "ok") {
            // The check lists every problem; the first one is enough for a message.
            std::string first = result;
            const std::string header = "*** in database main ***";
            if (first.rfind(header, 0) == 0) first.erase(0, header.size() + 1);
            throw Damaged{"integrity check: " + first.substr(0, first.find('\n'))};
        }
    }
    {
        std::map<std::string, int> values;
        sqlite3_stmt* probe = nullptr;
        // Our mark with no readable table of ours: the schema itself is damaged.
        const int prepared = sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (prepared != SQLITE_OK && (prepared & 0xff) == SQLITE_ERROR) throw Damaged{sqlite3_errmsg(_db)};
        Statement select(_db, "SELECT key, value FROM prefs", _path, "read");
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
            const std::string name = Text(select.Get(), 0);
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
        if (step != SQLITE_DONE) Fail(_db, sqlite3_extended_errcode(_db), _path, "read");
        _loaded = std::move(values);
    }
    const int prepared = sqlite3_prepare_v2(_db,
                                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT "
                                            "(key) DO UPDATE SET value = excluded.value",
                                            -1, &_upsert, nullptr);
    if (prepared != SQLITE_OK) Fail(_db, sqlite3_extended_errcode(_db), _path, "read");
    // Only now, with the file known to be sound, is anything written to it.
    Execute(_db, "PRAGMA journal_mode=WAL", _path, "open");
    // WAL with full syncs: a commit is on disk when it returns, and a crash rolls back to the last one.
    Execute(_db, "PRAGMA synchronous=FULL", _path, "open");
    // Writing our mark is also the proof that the store takes writes (a store from before the mark
    // gets it here): a store that cannot be written stops the run at once.
    Execute(_db, "BEGIN IMMEDIATE", _path, "write");
    try {
        Execute(_db, ("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str(), _path, "write");
        Execute(_db, "COMMIT", _path, "write");
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqlitePrefsStorage::Save(const std::vector<std::pair<std::string, int>>& values) {
    auto failed = [&](const char* doing) {
        _lastError = "cannot " + std::string(doing) + " " + _path.string() + ": " + sqlite3_errmsg(_db);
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
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("save to");
    _lastError.clear();
    Persist();
    return true;
}

} // namespace platform::prefs

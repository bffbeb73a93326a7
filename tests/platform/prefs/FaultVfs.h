#pragma once
// A SQLite file layer over the default one that fails as real disks do: writes refused as on a
// full disk, or the store file opened read-only as a file without write permission is (which
// permissions alone cannot show to a test running as root). Registered once under Name.

#include <sqlite3.h>

#include <cstring>

namespace support {

class FaultVfs {
public:
    static constexpr const char* Name = "bx-fault";

    /// Every write (and truncation) fails with "database or disk is full".
    static inline bool FailWrites = false;
    /// The main database file opens read-only, as SQLite opens a file it may not write.
    static inline bool ReadOnlyStore = false;

    /// Registers the layer (once) and clears both faults.
    static void Install() {
        static const bool registered = [] {
            sqlite3_initialize();
            Base() = sqlite3_vfs_find(nullptr);
            static sqlite3_vfs vfs = *Base();
            vfs.zName = Name;
            vfs.szOsFile = static_cast<int>(sizeof(File)) + Base()->szOsFile;
            vfs.pNext = nullptr;
            vfs.xOpen = Open;
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)registered;
        FailWrites = false;
        ReadOnlyStore = false;
    }

private:
    struct File {
        sqlite3_file Base;
        sqlite3_file* Real;
    };

    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->Real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        if (ReadOnlyStore && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int got = 0;
        const int code = Base()->xOpen(Base(), name, wrapped->Real, flags, &got);
        if (outFlags) *outFlags = got;
        if (code != SQLITE_OK) {
            wrapped->Base.pMethods = nullptr;
            return code;
        }
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), p, n, at);
            };
            m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                return FailWrites ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, at);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return FailWrites ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
            m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int remove) {
                return Real(f)->pMethods->xShmUnmap(Real(f), remove);
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                // Memory-mapped reads would bypass the faults; SQLite falls back to xRead.
                (void)f, (void)at, (void)n;
                *out = nullptr;
                return SQLITE_OK;
            };
            m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
            return m;
        }();
        wrapped->Base.pMethods = &methods;
        return SQLITE_OK;
    }
};

} // namespace support

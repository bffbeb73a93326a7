#pragma once

#include <filesystem>

namespace platform::prefs {

/// Holds the data folder for this process: an advisory lock on "bx.lock" inside it, which the
/// kernel drops when the process ends in any way, so a kill never leaves the folder locked. Two
/// games on one folder would each believe they saved while overwriting the other's progress.
class DataDirLock {
public:
    static constexpr const char* FileName = "bx.lock";

    /// Takes the lock on `dataDir` (which must exist). PrefsError naming the folder when another
    /// process holds it or the lock file cannot be made.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    int _fd = -1;
};

} // namespace platform::prefs

/*
 * Takes an exclusive flock on a file in the data folder during construction and keeps the
 * descriptor open to hold it; the destructor closes the descriptor, which lets go.
 */
#include "platform/prefs/DataDirLock.h"

#include "platform/prefs/PrefsError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform::prefs {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / FileName;
    // Without O_CLOEXEC a program started through exec would inherit the descriptor and could keep
    // the folder locked.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        throw PrefsError("cannot make the lock file " + path.string() + " (" + std::strerror(errno) +
                         "); make the data folder writable or pass --data-dir with a folder the game may "
                         "write to");
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // after saving errno, which close may overwrite.
        const int error = errno;
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK)
            throw PrefsError("another BX is using the data folder " + dataDir.string() +
                             "; close it first, or pass --data-dir with another folder");
        throw PrefsError("cannot lock the data folder " + dataDir.string() + " (" + std::strerror(error) +
                         ")");
    }
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

} // namespace platform::prefs

#pragma once
// Points the process-wide preferences store at a fresh in-memory "disk" for the life of a test.

#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"

#include <memory>

namespace support {

class MemoryPrefs {
public:
    MemoryPrefs() { Reopen(); }
    ~MemoryPrefs() {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    }
    MemoryPrefs(const MemoryPrefs&) = delete;
    MemoryPrefs& operator=(const MemoryPrefs&) = delete;

    /// What has been flushed so far.
    platform::prefs::MemoryPrefsStorage::Disk& Disk() { return *_disk; }
    /// Opens the store again over the same disk, as the next launch would (unflushed values are lost).
    void Reopen() {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>(_disk));
    }

private:
    std::shared_ptr<platform::prefs::MemoryPrefsStorage::Disk> _disk =
        std::make_shared<platform::prefs::MemoryPrefsStorage::Disk>();
};

} // namespace support

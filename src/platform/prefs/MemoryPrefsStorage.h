#pragma once

#include "platform/prefs/IPrefsStorage.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace platform::prefs {

/// The test back end: values "saved" into a map that outlives the storage, so a test can reopen
/// the same saved state; saves can be made to fail.
class MemoryPrefsStorage final : public IPrefsStorage {
public:
    using Disk = std::map<std::string, int>;

    MemoryPrefsStorage() : _disk(std::make_shared<Disk>()) {}
    /// A storage over `disk`, shared with earlier and later storages.
    explicit MemoryPrefsStorage(std::shared_ptr<Disk> disk) : _disk(std::move(disk)) {}

    std::map<std::string, int> LoadAll() override { return *_disk; }
    bool Save(const std::vector<std::pair<std::string, int>>& values) override {
        if (FailSaves) return false;
        for (const auto& [key, value] : values)
            (*_disk)[key] = value;
        ++SaveCount;
        return true;
    }

    const std::shared_ptr<Disk>& GetDisk() const { return _disk; }

    bool FailSaves = false;
    std::size_t SaveCount = 0;

private:
    std::shared_ptr<Disk> _disk;
};

} // namespace platform::prefs

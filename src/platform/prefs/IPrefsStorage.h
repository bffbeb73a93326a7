#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::prefs {

/// Where the preferences store keeps its values between runs.
class IPrefsStorage {
public:
    virtual ~IPrefsStorage() = default;
    /// Every saved value; PrefsError (naming the file) when they cannot be read.
    virtual std::map<std::string, int> LoadAll() = 0;
    /// Saves `values` all together or not at all; false when nothing was saved (LastSaveError says why).
    virtual bool Save(const std::vector<std::pair<std::string, int>>& values) = 0;
    /// Why the last Save failed, naming the file: one line for the player.
    virtual std::string LastSaveError() const { return "the store could not be written"; }
};

} // namespace platform::prefs

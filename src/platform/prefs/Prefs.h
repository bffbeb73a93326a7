#pragma once
// The game's key-value preferences store of integers. Reads and writes go to values held in
// memory; Flush hands every value set since the last flush to the storage in one transaction, so
// a process killed at any moment keeps all that was flushed and never a half of one flush.

#include "platform/prefs/IPrefsStorage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::prefs {

class Prefs {
public:
    /// The process-wide store the game uses; kept in memory only until the application opens one.
    static Prefs& Get();

    /// A store kept in memory only.
    Prefs();
    /// A store over `storage`, loading its saved values (PrefsError when they cannot be read).
    explicit Prefs(std::unique_ptr<IPrefsStorage> storage);

    /// Switches to `storage` and loads its values; values not flushed yet are dropped.
    void Open(std::unique_ptr<IPrefsStorage> storage);

    bool HasKey(std::string_view key) const;
    /// The value under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The value under `key` held to [min, max]: a stored value outside it (a damaged or edited
    /// store) logs one warning naming the key and gives the nearest value in the range.
    int GetIntInRange(std::string_view key, int defaultValue, int min, int max) const;
    /// Sets the value at once for every reader; it reaches storage at the next Flush.
    void SetInt(std::string_view key, int value);
    /// Saves every value set since the last flush in one transaction. False when the storage failed;
    /// the values then stay pending, and every later flush tries them again. The first failure
    /// logs one error saying progress is not being saved; the first success after it says so too.
    bool Flush();
    /// True from a failed flush until a flush succeeds again.
    bool IsFailing() const { return _failing; }
    /// Why the last flush failed (naming the file), or "".
    const std::string& GetFailure() const { return _failure; }
    /// How many values are set but not flushed.
    std::size_t PendingCount() const { return _pending.size(); }

private:
    std::unique_ptr<IPrefsStorage> _storage;
    std::map<std::string, int, std::less<>> _values;
    std::map<std::string, int, std::less<>> _pending;
    bool _failing = false;
    std::uint64_t _flushes = 0; ///< successful flushes so far, numbered in the trace
    std::string _failure;
};

} // namespace platform::prefs

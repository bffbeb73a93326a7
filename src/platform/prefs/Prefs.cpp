/*
 * Keeps integers in two maps: one answers reads, the other gathers what was set since the last
 * successful flush. SetInt writes both, Flush hands the second to the storage and empties it only
 * on success, and Open refills the first from a new storage.
 */
#include "platform/prefs/Prefs.h"

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/trace/Trace.h"

#include <utility>
#include <vector>

namespace platform::prefs {

Prefs& Prefs::Get() {
    static Prefs prefs;
    return prefs;
}

Prefs::Prefs() : Prefs(std::make_unique<MemoryPrefsStorage>()) {}

Prefs::Prefs(std::unique_ptr<IPrefsStorage> storage) {
    Open(std::move(storage));
}

void Prefs::Open(std::unique_ptr<IPrefsStorage> storage) {
    // LoadAll may throw, so it runs before any member changes: a failed switch leaves the old
    // storage and its pending values in use.
    std::map<std::string, int> loaded = storage->LoadAll();
    _values = std::map<std::string, int, std::less<>>(loaded.begin(), loaded.end());
    _pending.clear();
    _failing = false;
    _failure.clear();
    _storage = std::move(storage);
}

bool Prefs::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

int Prefs::GetIntInRange(std::string_view key, int defaultValue, int min, int max) const {
    const int stored = GetInt(key, defaultValue);
    // With a range of 0 to 10, a stored 15 gives 10. The stored value stays 15, and a default
    // outside the range is clamped too.
    const int held = stored < min ? min : stored > max ? max : stored;
    if (held != stored)
        log::Log::Warning("preferences store: \"{}\" holds {}, outside {} to {}; using {}", key, stored, min,
                          max, held);
    return held;
}

void Prefs::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.emplace(std::string(key), value).first;
    it->second = value;
    // Setting one key to 3 and then 5 before a flush leaves a single pending entry, 5.
    _pending.insert_or_assign(it->first, value);
}

bool Prefs::Flush() {
    if (_pending.empty()) return true;
    // The copy outlives the clearing of the pending map, so the trace loop below can still list
    // what was saved.
    const std::vector<std::pair<std::string, int>> values(_pending.begin(), _pending.end());
    if (!_storage->Save(values)) {
        // Once per run of failures: a full disk fails every flush of a session alike.
        if (!_failing)
            log::Log::Error("progress is not being saved ({}); it is kept in memory and saved as soon as "
                            "the store takes writes again",
                            _storage->LastSaveError());
        _failing = true;
        _failure = _storage->LastSaveError();
        return false;
    }
    // Tested before the flag is reset, or the recovery would go unreported.
    if (_failing) log::Log::Warning("progress is being saved again: {} values caught up", values.size());
    _failing = false;
    _failure.clear();
    _pending.clear();
    // Lines of one flush share its number: several flushes can fall into one frame, and a reader
    // of the trace (the kill test) must know which values were committed together.
    ++_flushes;
    for (const auto& [key, value] : values)
        Trace::Get().Emit("prefs", {{"key", key}, {"value", value}, {"flush", _flushes}});
    return true;
}

} // namespace platform::prefs

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace levels {

/// A persisted permutation of 0 .. n-1: the replay order of a level list. Only the current
/// position and its entry are stored, so after a restart the current position keeps its entry
/// while the rest of the pass is drawn anew.
class RandomIDShuffle {
public:
    static constexpr const char* LAST_ID_VALUE_SAVE_KEY = "M_RQ_SHUFFLE_last_id_value_";
    static constexpr const char* LAST_VALUE_SAVE_KEY = "M_RQ_SHUFFLE_last_value_";

    /// Loads the saved pair when both keys exist, shuffles otherwise; writes nothing. `amount` >= 1
    /// (less is taken as 1).
    RandomIDShuffle(std::string saveKey, int amount);

    /// The entry for shuffle position `id` (>= 0; a negative one is wrapped); a position that is a multiple
    /// of the length starts a new pass unless it is the current one. Saves the position and its entry.
    int Get(int id);
    /// A fresh order that never begins with the entry that ended the one it replaces (n > 1).
    void Shuffle();
    void Load();
    bool HasSave() const;
    void Save() const;

    /// `position` modulo `n` in [0, n) whatever its sign (`n` >= 1): where a position falls in a
    /// list of `n` entries.
    static std::size_t Wrap(long long position, int n);

    std::int32_t Current = 0;
    std::vector<std::int32_t> IDS;

private:
    std::string _saveKey;
};

} // namespace levels

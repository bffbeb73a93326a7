#pragma once

#include "platform/scene/ConfigAsset.h"

#include <string>
#include <vector>

namespace utils {

/// One linear piece: inputs [Min, Max] map onto [MinValue, MaxValue]. Max must differ from Min.
struct MappingRangeEntry {
    std::string Id;
    float Min = 0.0f;
    float Max = 1.0f;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;

    void Fields(platform::scene::FieldVisitor& v);

    /// `result` clamped to [Min, Max], mapped linearly.
    float GetRangedValue(float result) const;
};

/// A piecewise-linear mapping; entries are kept sorted by Min by the editing operations.
class MappingRange final : public platform::scene::ConfigAsset {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    void AddEntry(MappingRangeEntry entry);
    /// Throws std::out_of_range for an index outside the list.
    void DeleteEntry(int index);
    const std::vector<MappingRangeEntry>& GetEntries() const { return _entries; }
    /// Stable sort by ascending Min.
    void Sort();
    /// The last entry whose Min is strictly below `value` (the first entry if none).
    /// Throws std::out_of_range when there are no entries.
    const MappingRangeEntry& GetRange(float value) const;
    float GetRangedValue(float value) const { return GetRange(value).GetRangedValue(value); }

    std::vector<MappingRangeEntry> _entries;
};

} // namespace utils

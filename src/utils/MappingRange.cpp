/*
 * Maps a number through a list of linear pieces: GetRange picks a piece by its Min, and the piece
 * then clamps and interpolates. The pick depends on ascending Min, so code that changes _entries
 * directly must call Sort afterwards.
 */
#include "utils/MappingRange.h"

#include "platform/scene/FieldVisitor.h"

#include <algorithm>
#include <stdexcept>

namespace utils {

void MappingRangeEntry::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Id", Id);
    v.Field("Min", Min);
    v.Field("Max", Max);
    v.Field("MinValue", MinValue);
    v.Field("MaxValue", MaxValue);
}

void MappingRange::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_entries", _entries);
}

float MappingRangeEntry::GetRangedValue(float result) const {
    // With Min 10, Max 20, MinValue 0 and MaxValue 100, an input of 15 gives 50, and 25 is clamped
    // to 20 and gives 100.
    const float c = std::min(std::max(Min, result), Max);
    return MinValue + (c - Min) * ((MaxValue - MinValue) / (Max - Min));
}

void MappingRange::AddEntry(MappingRangeEntry entry) {
    _entries.push_back(std::move(entry));
    Sort();
}

void MappingRange::DeleteEntry(int index) {
    if (index < 0 || std::size_t(index) >= _entries.size())
        throw std::out_of_range("MappingRange::DeleteEntry");
    _entries.erase(_entries.begin() + index);
    Sort();
}

void MappingRange::Sort() {
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const MappingRangeEntry& a, const MappingRangeEntry& b) { return a.Min < b.Min; });
}

const MappingRangeEntry& MappingRange::GetRange(float value) const {
    if (_entries.empty()) throw std::out_of_range("MappingRange::GetRange");
    const MappingRangeEntry* taken = &_entries.front();
    // The comparison is strict: with Mins 0 and 10, a value of 10 still takes the first piece.
    for (const MappingRangeEntry& e : _entries)
        if (e.Min < value) taken = &e;
    return *taken;
}

} // namespace utils

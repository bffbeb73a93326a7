#pragma once

#include "platform/haptics/IHapticsBackEnd.h"

#include <cstddef>
#include <span>
#include <vector>

namespace platform::haptics {

/// The headless and test back end: remembers every kind played, in order, with its pattern. Plays
/// beyond the lists' room are counted but not listed, so a long headless run stays in its memory
/// and never allocates once under way.
class RecordingHaptics final : public IHapticsBackEnd {
public:
    static constexpr std::size_t ListCapacity = 4096;
    static constexpr std::size_t SegmentCapacity = 8 * ListCapacity;

    RecordingHaptics() {
        Played.reserve(ListCapacity);
        Patterns.reserve(ListCapacity);
        _segments.reserve(SegmentCapacity);
    }
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void Play(HapticKind kind, std::span<const HapticSegment> pattern) override {
        ++Plays;
        if (Played.size() == ListCapacity || _segments.size() + pattern.size() > SegmentCapacity) return;
        Played.push_back(kind);
        const std::size_t at = _segments.size();
        _segments.insert(_segments.end(), pattern.begin(), pattern.end());
        Patterns.emplace_back(_segments.data() + at, pattern.size());
    }

    std::vector<HapticKind> Played;
    /// The pattern of each listed play (a copy, in storage that never moves).
    std::vector<std::span<const HapticSegment>> Patterns;
    /// Every play, listed or not.
    int Plays = 0;

private:
    std::vector<HapticSegment> _segments;
};

} // namespace platform::haptics

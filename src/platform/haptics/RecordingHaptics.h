#pragma once

#include "platform/haptics/IHapticsBackEnd.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::haptics {

/// One recorded pattern, held in place: recording a haptic must not allocate in a running round.
/// Every built-in pattern fits; a longer one keeps its first MaxSegments segments.
struct RecordedPattern {
    static constexpr std::size_t MaxSegments = 16;

    explicit RecordedPattern(std::span<const HapticSegment> pattern)
        : Count(std::min(pattern.size(), MaxSegments)) {
        std::copy_n(pattern.begin(), Count, Segments.begin());
    }
    std::size_t size() const { return Count; }
    const HapticSegment& operator[](std::size_t i) const { return Segments[i]; }
    const HapticSegment* begin() const { return Segments.data(); }
    const HapticSegment* end() const { return Segments.data() + Count; }

    std::array<HapticSegment, MaxSegments> Segments{};
    std::size_t Count = 0;
};

/// The headless and test back end: the latest haptics played, in order, with their patterns, and
/// a count of every one. A headless run plays for as long as it is asked, so the lists keep a
/// bounded window (the oldest half goes when they are full) while the counts cover the whole run.
/// The lists are reserved once, so playing never allocates.
class RecordingHaptics final : public IHapticsBackEnd {
public:
    /// The lists never hold more than this many; after they have been full they hold at least half.
    static constexpr std::size_t WindowCapacity = 4096;

    RecordingHaptics() {
        Played.reserve(WindowCapacity);
        Patterns.reserve(WindowCapacity);
    }

    void Play(HapticKind kind, std::span<const HapticSegment> pattern) override {
        ++Counts[static_cast<std::size_t>(kind)];
        ++Total;
        if (Played.size() >= WindowCapacity) {
            Played.erase(Played.begin(), Played.begin() + WindowCapacity / 2);
            Patterns.erase(Patterns.begin(), Patterns.begin() + WindowCapacity / 2);
        }
        Played.push_back(kind);
        Patterns.emplace_back(pattern);
    }

    /// Every haptic of this kind played since the back end was made (or the counts were reset).
    std::uint64_t Count(HapticKind kind) const { return Counts[static_cast<std::size_t>(kind)]; }

    std::vector<HapticKind> Played;                      ///< the window, oldest first
    std::vector<RecordedPattern> Patterns;               ///< the pattern of each entry of Played
    std::array<std::uint64_t, HapticKindCount> Counts{}; ///< by HapticKind
    std::uint64_t Total = 0;
};

} // namespace platform::haptics

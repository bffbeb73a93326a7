#pragma once
// The input module's markers. All are tags: filters over them fetch no data.

namespace input {

/// On an entity of its own from the frame the primary button went down until the tracker's next run.
struct OnScreenTapDown {};
/// On an entity of its own (at most one) while the primary button is held.
struct OnScreenHold {};
/// On an entity of its own from the frame the primary button went up until the tracker's next run.
struct OnScreenTapUp {};
/// On the entity of a scene object with a UPointerListener that a pointer went down on; removed by
/// the next run of the end group.
struct PointerDown {};
/// Removed by the end group each frame; reserved for listeners of releases.
struct PointerUp {};
/// Removed by the end group each frame; reserved for listeners of clicks.
struct PointerClick {};

} // namespace input

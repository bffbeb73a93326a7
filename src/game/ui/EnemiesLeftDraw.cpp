/*
 * Recomputes the number of enemies left on each run and writes the same total into the label of
 * each counter entity. Without a counter it returns before summing anything.
 */
#include "game/ui/EnemiesLeftDraw.h"

#include <algorithm>
#include <charconv>

namespace game {

void EnemiesLeftDraw::Run() {
    if (_counters.IsEmpty()) return;
    const auto standing = static_cast<long long>(_standing.Count());
    long long toCome = 0;
    // Clamped per wave, so counts of 5 and -2 add up to 5, not 3.
    for (ecs::Entity e : _waves)
        toCome += std::max(0, _waves.Get<EnemyCountSpawn>(e).EnemyCount);
    for (ecs::Entity e : _counters) {
        auto* label = _counters.Get<EnemiesLeftViewRef>(e).EnemiesLeftRef.TryGet();
        if (!label) continue;
        // Written into the label's own buffer: a counter changing every frame allocates nothing.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, toCome + standing).ptr;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        if (label->Value != text) label->Value.assign(text);
    }
}

} // namespace game

#include "game/systems/EnemySpawnAmountDraw.h"

#include <charconv>

namespace game {

void EnemySpawnAmountDraw::Run() {
    if (_spawn.IsEmpty()) return;
    long long toCome = 0;
    for (ecs::Entity e : _waves)
        toCome += _waves.Get<EnemyCountSpawn>(e).EnemyCount;
    for (ecs::Entity e : _spawn) {
        auto* label = _spawn.Get<EnemySpawnAmountViewRef>(e).EnemyAmountRef.TryGet();
        if (!label) continue;
        // Written into the label's own buffer: a counter changing every frame allocates nothing.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, toCome).ptr;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        if (label->Value != text) label->Value.assign(text);
    }
}

} // namespace game

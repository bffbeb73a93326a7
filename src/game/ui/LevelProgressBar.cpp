#include "game/ui/LevelProgressBar.h"

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/scene/FieldVisitor.h"
#include "states/StateComponents.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// Fat enemies of the fat waves not reached yet: a fat wave spawns when the count of regular
// waves still to start comes down to its number.
int FatStillToCome(const EnemyWaves& waves) {
    int amount = 0;
    for (std::size_t i = 0; i < waves.EnemyFatWave.size() && i < waves.EnemyFatAmount.size(); ++i) {
        if (waves.EnemyFatWave[i] >= 1 && waves.EnemyWaveAmount > waves.EnemyFatWave[i])
            amount += std::max(waves.EnemyFatAmount[i], 0);
    }
    return amount;
}

} // namespace

void LevelProgressBar::Init(ecs::World& world, ecs::Entity) {
    _world = ecs::WorldRef(&world);
    _killed.reserve(64);
    _killedBefore.reserve(64);
}

void LevelProgressBar::OnEnable() {
    Reset();
}

void LevelProgressBar::Reset() {
    _defeated = 0;
    _total = 0;
    _killed.clear();
    _killedBefore.clear();
    if (auto* fill = _fill.TryGet()) fill->FillAmount = 0.0f;
}

void LevelProgressBar::Update() {
    ecs::World* world = _world.TryGet();
    if (!world) return;
    const bool playing = world->GetPool<states::GamePlayState>().Count() > 0;
    if (playing && !_wasPlaying) Reset();
    _wasPlaying = playing;

    // Killed since the last frame: a Kill that was not there before. An enemy keeps it until it
    // leaves play, so none is missed and none counted twice.
    ecs::Pool<Kill>& kills = world->GetPool<Kill>();
    std::swap(_killed, _killedBefore);
    _killed.assign(kills.Entities(), kills.Entities() + kills.Count());
    std::sort(_killed.begin(), _killed.end());
    for (std::uint32_t id : _killed)
        if (!std::binary_search(_killedBefore.begin(), _killedBefore.end(), id)) ++_defeated;

    int remaining = 0;
    ecs::Pool<Navigation>& enemies = world->GetPool<Navigation>();
    const ecs::Pool<InPool>& pooled = world->GetPool<InPool>();
    for (std::uint32_t i = 0; i < enemies.Count(); ++i) {
        const std::uint32_t id = enemies.Entities()[i];
        if (!pooled.Has(id) && !kills.Has(id)) ++remaining;
    }
    ecs::Pool<EnemyCountSpawn>& counters = world->GetPool<EnemyCountSpawn>();
    for (std::uint32_t i = 0; i < counters.Count(); ++i)
        remaining += std::max(counters.At(counters.Entities()[i]).EnemyCount, 0);
    ecs::Pool<EnemyWaves>& waves = world->GetPool<EnemyWaves>();
    for (std::uint32_t i = 0; i < waves.Count(); ++i)
        remaining += FatStillToCome(waves.At(waves.Entities()[i]));

    _total = _defeated + remaining;
    const float share = _total > 0 ? static_cast<float>(_defeated) / static_cast<float>(_total) : 0.0f;
    if (auto* fill = _fill.TryGet()) fill->FillAmount = share;
    auto* label = _label.TryGet();
    if (!label || (_defeated == _shownDefeated && _total == _shownTotal)) return;
    _shownDefeated = _defeated;
    _shownTotal = _total;
    // Written into a stack buffer, so the text reuses its storage: no allocation in a round.
    char text[32];
    char* end = std::to_chars(text, text + 12, _defeated).ptr;
    *end++ = ' ';
    *end++ = '/';
    *end++ = ' ';
    end = std::to_chars(end, text + sizeof text, _total).ptr;
    label->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void LevelProgressBar::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_fill", _fill, platform::scene::Required);
    v.Field("_label", _label);
}

} // namespace game

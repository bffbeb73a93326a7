#include "levels/RandomIDShuffle.h"

#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"

#include <algorithm>
#include <utility>

namespace levels {

namespace {
using platform::prefs::Prefs;
} // namespace

RandomIDShuffle::RandomIDShuffle(std::string saveKey, int amount) : _saveKey(std::move(saveKey)) {
    const bool saved = HasSave();
    // The lists refuse to load empty; a shuffle of nothing would have no entry to read.
    amount = std::max(amount, 1);
    IDS.resize(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i)
        IDS[static_cast<std::size_t>(i)] = i;
    if (saved)
        Load();
    else
        Shuffle();
}

void RandomIDShuffle::Shuffle() {
    const int n = static_cast<int>(IDS.size());
    const std::int32_t last = IDS[static_cast<std::size_t>(n - 1)];
    auto& random = platform::random::Random::Shared();
    // Every step draws from the whole array; the replay order depends on exactly this loop.
    for (int i = 0; i < n; ++i)
        std::swap(IDS[static_cast<std::size_t>(i)], IDS[static_cast<std::size_t>(random.Range(0, n))]);
    if (IDS.front() == last) std::swap(IDS.front(), IDS.back());
}

void RandomIDShuffle::Load() {
    auto& prefs = Prefs::Get();
    const int a = prefs.GetInt(LAST_ID_VALUE_SAVE_KEY + _saveKey, 0);
    const int b = prefs.GetInt(LAST_VALUE_SAVE_KEY + _saveKey, 0);
    Shuffle();
    const int n = static_cast<int>(IDS.size());
    // A stored position that is negative cannot come from Save; the fresh order stands.
    if (a < 0) return;
    for (std::size_t i = 0; i < IDS.size(); ++i) {
        if (IDS[i] != b) continue;
        const std::size_t at = Wrap(a, n);
        IDS[i] = IDS[at];
        IDS[at] = b;
        Current = a;
        return;
    }
}

bool RandomIDShuffle::HasSave() const {
    auto& prefs = Prefs::Get();
    return prefs.HasKey(LAST_ID_VALUE_SAVE_KEY + _saveKey) && prefs.HasKey(LAST_VALUE_SAVE_KEY + _saveKey);
}

void RandomIDShuffle::Save() const {
    auto& prefs = Prefs::Get();
    const auto n = static_cast<std::int32_t>(IDS.size());
    prefs.SetInt(LAST_ID_VALUE_SAVE_KEY + _saveKey, Current);
    prefs.SetInt(LAST_VALUE_SAVE_KEY + _saveKey, IDS[Wrap(Current, n)]);
    prefs.Flush();
}

int RandomIDShuffle::Get(int id) {
    const auto n = static_cast<int>(IDS.size());
    if (id != Current && id % n == 0) Shuffle();
    Current = id;
    Save();
    return IDS[Wrap(Current, n)];
}

std::size_t RandomIDShuffle::Wrap(long long position, int n) {
    const long long rest = position % n;
    return static_cast<std::size_t>(rest < 0 ? rest + n : rest);
}

} // namespace levels

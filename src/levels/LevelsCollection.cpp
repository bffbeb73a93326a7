#include "levels/LevelsCollection.h"

#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <algorithm>

namespace levels {

void LevelsCollection::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_overfillStrategy", _overfillStrategy, {0, 2});
    v.Field("_shuffleStartId", _shuffleStartId, ShuffleStartRange);
    v.Field("Levels", Levels);
}

void LevelsCollection::OnLoaded() {
    if (Levels.empty()) platform::scene::ThrowLoadError("", "/Levels", "the level list must not be empty");
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i].Path.empty())
            platform::scene::ThrowLoadError("", "/Levels/" + std::to_string(i),
                                            "a level address must not be empty");
}

void LevelsCollection::Init() {
    const int count = static_cast<int>(Levels.size());
    // A start past the end is a list that got shorter: the whole list is replayed. Files cannot
    // hold a negative start; one set in code is treated alike rather than read outside the list.
    if (_shuffleStartId < 0 || count - _shuffleStartId <= 0) _shuffleStartId = 0;
    randomIDShuffle = std::make_unique<RandomIDShuffle>(SaveKey, count - _shuffleStartId);
}

const std::string& LevelsCollection::Get(int id) {
    static const std::string none;
    if (Levels.empty()) return none;
    switch (_overfillStrategy) {
    case OverfillStrategy::PureRandom:
        return GetWithRandomOverFill(id);
    case OverfillStrategy::Shuffled:
        return GetWithShuffle(id);
    default: // Loop, and any value a file may hold beyond the three
        return Levels[RandomIDShuffle::Wrap(id, static_cast<int>(Levels.size()))].Path;
    }
}

const std::string& LevelsCollection::GetWithRandomOverFill(int id) {
    if (static_cast<std::size_t>(id) < Levels.size()) return Levels[static_cast<std::size_t>(id)].Path;
    return GetRandom();
}

const std::string& LevelsCollection::GetWithShuffle(int id) {
    static const std::string none;
    const int n = static_cast<int>(Levels.size());
    if (n == 0) return none;
    // A negative number is no level (the spawners refuse it with a message); it reads the first.
    if (id < n) return Levels[static_cast<std::size_t>(std::max(id, 0))].Path;
    if (!randomIDShuffle) Init();
    const int s = _shuffleStartId;
    const int r = randomIDShuffle->Get(s > id ? id : id - s);
    return Levels[RandomIDShuffle::Wrap(static_cast<long long>(s) + r, n)].Path;
}

const std::string& LevelsCollection::GetRandom() {
    static const std::string none;
    const int n = static_cast<int>(Levels.size());
    if (n == 0) return none;
    return Levels[static_cast<std::size_t>(platform::random::Random::Shared().Range(0, n))].Path;
}

} // namespace levels

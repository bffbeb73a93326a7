#include "levels/LevelsCollection.h"

#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

namespace levels {

void LevelsCollection::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_overfillStrategy", _overfillStrategy, {0, 2});
    v.Field("_shuffleStartId", _shuffleStartId);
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
    if (count - _shuffleStartId <= 0) _shuffleStartId = 0;
    randomIDShuffle = std::make_unique<RandomIDShuffle>(SaveKey, count - _shuffleStartId);
}

const std::string& LevelsCollection::Get(int id) {
    switch (_overfillStrategy) {
    case OverfillStrategy::PureRandom:
        return GetWithRandomOverFill(id);
    case OverfillStrategy::Shuffled:
        return GetWithShuffle(id);
    default: // Loop, and any value a file may hold beyond the three
        return Levels[static_cast<std::size_t>(id) % Levels.size()].Path;
    }
}

const std::string& LevelsCollection::GetWithRandomOverFill(int id) {
    if (static_cast<std::size_t>(id) < Levels.size()) return Levels[static_cast<std::size_t>(id)].Path;
    return GetRandom();
}

const std::string& LevelsCollection::GetWithShuffle(int id) {
    const int n = static_cast<int>(Levels.size());
    if (id < n) return Levels[static_cast<std::size_t>(id)].Path;
    const int s = _shuffleStartId;
    const int r = randomIDShuffle->Get(s > id ? id : id - s);
    return Levels[static_cast<std::size_t>((s + r) % n)].Path;
}

const std::string& LevelsCollection::GetRandom() {
    const int n = static_cast<int>(Levels.size());
    return Levels[static_cast<std::size_t>(platform::random::Random::Shared().Range(0, n))].Path;
}

} // namespace levels

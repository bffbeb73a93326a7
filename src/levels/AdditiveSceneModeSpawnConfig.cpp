#include "levels/AdditiveSceneModeSpawnConfig.h"

#include "platform/scene/LoadError.h"

#include <algorithm>
#include <string_view>

namespace levels {

void AdditiveSceneModeSpawnConfig::Fields(platform::scene::FieldVisitor& v) {
    v.Field("SwitchMode", SwitchMode, {0, 1});
    v.Field("_shuffleStartId", _shuffleStartId, ShuffleStartRange);
    v.Field("SceneNames", SceneNames);
}

void AdditiveSceneModeSpawnConfig::OnLoaded() {
    if (SceneNames.empty())
        platform::scene::ThrowLoadError("", "/SceneNames", "the level list must not be empty");
}

void AdditiveSceneModeSpawnConfig::Init() {
    const int count = static_cast<int>(SceneNames.size());
    // A start past the end is a list that got shorter: the whole list is replayed. Files cannot
    // hold a negative start; one set in code is treated alike rather than read outside the list.
    if (_shuffleStartId < 0 || count - _shuffleStartId <= 0) _shuffleStartId = 0;
    randomIDShuffle = std::make_unique<RandomIDShuffle>(SaveKey, count - _shuffleStartId);
}

const std::string& AdditiveSceneModeSpawnConfig::GetWithShuffle(int id) {
    static const std::string none;
    const int n = static_cast<int>(SceneNames.size());
    if (n == 0) return none;
    // A negative number is no level (the spawners refuse it with a message); it reads the first.
    if (id < n) return SceneNames[static_cast<std::size_t>(std::max(id, 0))].Name;
    if (!randomIDShuffle) Init();
    const int s = _shuffleStartId;
    const int r = randomIDShuffle->Get(s > id ? id : id - s);
    // The list may have been replaced since Init; the entry stays inside the one there is now.
    return SceneNames[RandomIDShuffle::Wrap(static_cast<long long>(s) + r, n)].Name;
}

std::string AdditiveSceneModeSpawnConfig::ToConfigString() const {
    std::string text;
    for (const auto& scene : SceneNames) {
        text += scene.Name;
        text += ';';
    }
    return text;
}

void AdditiveSceneModeSpawnConfig::ApplyConfigFromString(const std::string& from) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    std::vector<platform::scene::SceneName> pieces;
    std::string_view rest = from;
    while (true) {
        const std::size_t cut = rest.find(';');
        std::string_view piece = rest.substr(0, cut);
        const std::size_t first = piece.find_first_not_of(blanks);
        if (first != std::string_view::npos) {
            piece = piece.substr(first, piece.find_last_not_of(blanks) - first + 1);
            pieces.push_back({std::string(piece)});
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (!pieces.empty()) SceneNames = std::move(pieces);
}

} // namespace levels

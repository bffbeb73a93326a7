#pragma once
// What the level module and the game say to each other: a request for a level, the announcement
// that it has arrived, and the tags that say which level an entity belongs to.

#include <cstdint>

namespace levels {

/// A request to spawn level `LevelID` (the completed-level count); on an entity of its own.
struct SpawnLevelSignal {
    std::int32_t LevelID;
};
/// The requested level has just been spawned.
struct LevelSpawnedSignal {};
/// The entity belongs to the level on screen.
struct LevelEntityTag {};
/// Addressable mode: the previous level's entities, removed when the next one has spawned.
struct CleanEntityTag {};
/// Addressable mode: the level asset has been loaded and instantiated.
struct AssetSpawnedTag {};

} // namespace levels

/*
 * Checks loaded level objects and throws a load error at the first broken rule. CheckLevelScene
 * and CheckLevelPrefab decide whether their input is a level and pass its root objects to
 * CheckLevel. That gathers waves, navigation surfaces and bakers, measures the ground of the baked
 * surfaces, then runs CheckWave on each wave and, when counts are wanted, CheckCounters on them
 * together. The order matters, since later steps dereference pointers and use ground that earlier
 * steps have required. A PlaceMap, keyed by address, turns an object or component into its place
 * in the file for the error.
 */
#include "game/LevelCheck.h"

#include "game/config/ConfigEnemy.h"
#include "game/config/ConfigEnemyWave.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "game/templates/EnemyWaveTemplate.h"
#include "game/templates/NavMeshBaker.h"
#include "game/ui/EnemySpawnAmountView.h"

#include "platform/nav/components/NavMeshSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IAssetResolver.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {

using platform::scene::Component;
using platform::scene::GameObject;
using platform::scene::JoinPointer;
using platform::scene::PlaceMap;
using platform::scene::ThrowLoadError;

namespace {

// The place of an object or component; a copy made from a prefab is found through the nearest
// object above it that the file wrote.
std::string PlaceOf(const GameObject& object, const PlaceMap& places) {
    // The walk starts at the object itself, so its own entry wins over that of a parent.
    for (const platform::scene::Transform* t = &object.GetTransform(); t; t = t->TryGetParent())
        if (auto it = places.find(&t->GetGameObject()); it != places.end()) return it->second;
    return "";
}

bool IsWrittenHere(const Component& component, const PlaceMap& places) {
    return places.count(&component) != 0;
}

// A copied component has no entry, so the error then names the nearest written object and leaves
// the field out.
std::string FieldPlace(const Component& component, const PlaceMap& places, const char* field) {
    if (auto it = places.find(&component); it != places.end()) return JoinPointer(it->second, field);
    return PlaceOf(component.GetGameObject(), places);
}

// The ground's extent seen from above: what the level's navigation surfaces would build on.
struct Ground {
    // Min starts at the largest float and Max at the lowest, so the first vertex replaces both.
    // Until then Min.x > Max.x, which is what IsEmpty tests. The y of both vectors holds world z.
    glm::vec2 Min{std::numeric_limits<float>::max()};
    glm::vec2 Max{std::numeric_limits<float>::lowest()};
    bool IsEmpty() const { return Min.x > Max.x; }
    // Tests the bounding rectangle widened by margin and ignores height. With x from -10 to 10 and
    // a margin of 1, x = 10.8 is held and x = 11.5 is not.
    bool Holds(const glm::vec3& p, float margin) const {
        return p.x >= Min.x - margin && p.x <= Max.x + margin && p.z >= Min.y - margin &&
               p.z <= Max.y + margin;
    }
};

// Merges the walkable vertices of all given surfaces into one rectangle; without any vertex the
// result stays empty.
Ground GroundOf(const std::vector<platform::nav::NavMeshSurface*>& surfaces) {
    Ground ground;
    for (const platform::nav::NavMeshSurface* surface : surfaces)
        for (const platform::nav::NavGeometry& g : surface->CollectGeometry().Walkable)
            for (const glm::vec3& v : g.Vertices) {
                ground.Min = glm::min(ground.Min, glm::vec2(v.x, v.z));
                ground.Max = glm::max(ground.Max, glm::vec2(v.x, v.z));
            }
    return ground;
}

// Rounds outwards, so -4.3 and 7.2 read "-5 to 8". The limits of an empty Ground do not fit a long
// long, so the ground must be non-empty here.
std::string Span(float a, float b) {
    return std::to_string(static_cast<long long>(std::floor(a))) + " to " +
           std::to_string(static_cast<long long>(std::ceil(b)));
}

// Follows the references from wave to schedule to spawner prefab to enemy configuration, and
// reports each fault in the file that holds the wrong value. Each throw ends the check, so the
// lines after it can dereference what was tested. The ground must be non-empty.
void CheckWave(const EnemyWaveTemplate& wave, const std::string& file, const PlaceMap& places,
               platform::scene::IAssetResolver& assets, const Ground& ground, bool counts) {
    const ConfigEnemyWave* schedule = wave._configEnemyWave.TryGet();
    if (!schedule)
        ThrowLoadError(file, FieldPlace(wave, places, "_configEnemyWave"),
                       "the wave needs its wave schedule: without one the round can never be won or lost");
    const std::string scheduleFile = assets.GetDisplayPath(wave._configEnemyWave.GetPath());
    if (schedule->EnemyWaveAmount < 1)
        ThrowLoadError(scheduleFile, "/EnemyWaveAmount", "a level needs at least one wave");
    // Only threshold mode reads this limit as a number of enemies: 0.5 is refused and 1 is
    // accepted, while in the other mode the value is not looked at.
    if (schedule->PercentOrTime && schedule->EnemyWavePercent < 1.0f)
        ThrowLoadError(scheduleFile, "/EnemyWavePercent",
                       "in threshold mode a further wave starts once at most this many enemies are left; "
                       "below 1 the round can be won before its last wave appears");
    const platform::scene::Prefab* spawnerPrefab = schedule->EnemySpawnPrefab.TryGet();
    // Null covers both an unset prefab and a root without the component; a spawner on a child
    // object does not count.
    const auto* spawner =
        spawnerPrefab ? spawnerPrefab->GetRoot().TryGetComponent<EnemySpawnerTemplate>() : nullptr;
    if (!spawner)
        ThrowLoadError(scheduleFile, "/EnemySpawnPrefab",
                       "the wave's spawner needs an EnemySpawnerTemplate on its root object");
    const ConfigEnemy* enemies = spawner->_configEnemy.TryGet();
    if (!enemies) // the spawner's own load requires it; a spawner made in code may still lack it
        ThrowLoadError(assets.GetDisplayPath(schedule->EnemySpawnPrefab.GetPath()),
                       "/components/0/_configEnemy", "the spawner needs its enemy configuration");

    // An enemy reaches its destination over the ground; one off the ground walks for ever.
    const std::string enemiesFile = assets.GetDisplayPath(spawner->_configEnemy.GetPath());
    // An empty list passes. The margin of 1 accepts a destination just outside the edge.
    for (std::size_t i = 0; i < enemies->DestinationPoints.size(); ++i)
        if (!ground.Holds(enemies->DestinationPoints[i], 1.0f))
            ThrowLoadError(enemiesFile, JoinPointer("/DestinationPoints", i),
                           "the destination lies off the level's walkable ground (x " +
                               Span(ground.Min.x, ground.Max.x) + ", z " + Span(ground.Min.y, ground.Max.y) +
                               "): no enemy reaches it, and the round may never end");

    // The checks above hold for every wave; the ones below compare numbers written in this file,
    // so copied waves stop here.
    if (!counts || !IsWrittenHere(wave, places)) return;
    // Widened before multiplying so that a large product does not overflow an int. For example, 3
    // waves of 20 enemies bring 60, and EnemyCount must then be exactly 60.
    const long long brought = static_cast<long long>(schedule->EnemyWaveAmount) * enemies->EnemyAmount;
    if (wave.EnemyCount != brought)
        ThrowLoadError(file, FieldPlace(wave, places, "EnemyCount"),
                       "the wave counts " + std::to_string(wave.EnemyCount) + " enemies, but its " +
                           std::to_string(schedule->EnemyWaveAmount) + " waves (\"" +
                           wave._configEnemyWave.GetPath() + "\") of " +
                           std::to_string(enemies->EnemyAmount) + " (\"" + spawner->_configEnemy.GetPath() +
                           "\") bring " + std::to_string(brought));
    // The cast gives null for an unset view as well as for one of another type, so the reference
    // is tested again: unset is allowed, another type is not.
    const auto* counter = dynamic_cast<const EnemySpawnAmountView*>(wave._enemyAmountView.TryGet());
    if (wave._enemyAmountView.TryGet() && !counter)
        ThrowLoadError(file, FieldPlace(wave, places, "_enemyAmountView"),
                       "the wave's counter must be an EnemySpawnAmountView, not the " +
                           wave._enemyAmountView.TryGet()->GetTypeName() + " it names");
}

// The one counter of a level counts every wave object's enemies: a crowd sent from several shows
// its whole size before the round, as it will while the round runs.
void CheckCounters(const std::vector<EnemyWaveTemplate*>& waves, const std::string& file,
                   const PlaceMap& places) {
    long long total = 0;
    // The sum takes in copied waves too, although the loop below reports only on waves written in
    // this file. Two waves of 60 and 40 make every checked counter show "100".
    for (const EnemyWaveTemplate* wave : waves)
        total += wave->EnemyCount;
    for (const EnemyWaveTemplate* wave : waves) {
        if (!IsWrittenHere(*wave, places)) continue;
        const auto* counter = dynamic_cast<const EnemySpawnAmountView*>(wave->_enemyAmountView.TryGet());
        const auto* amount = counter ? counter->EnemyAmount.TryGet() : nullptr;
        // The text must match exactly, so "100 " or "0100" fails for a total of 100. A wave
        // without a counter, or a counter without its text, passes.
        if (amount && amount->GetText() != std::to_string(total))
            ThrowLoadError(file, FieldPlace(*wave, places, "_enemyAmountView"),
                           "the enemy counter shows \"" + amount->GetText() + "\" before the round, " +
                               (waves.size() == 1 ? std::string("the wave counts ")
                                                  : "the level's " + std::to_string(waves.size()) +
                                                        " wave objects count ") +
                               std::to_string(total));
    }
}

} // namespace

void CheckLevel(const std::vector<const GameObject*>& roots, const std::string& file, const PlaceMap& places,
                platform::scene::IAssetResolver& assets, bool counts) {
    std::vector<EnemyWaveTemplate*> waves;
    std::vector<platform::nav::NavMeshSurface*> surfaces;
    std::vector<NavMeshBaker*> bakers;
    for (const GameObject* root : roots) {
        root->GetComponentsInChildren(waves, true);
        root->GetComponentsInChildren(surfaces, true);
        root->GetComponentsInChildren(bakers, true);
    }
    // The place of the first root stands for the whole level when something is missing from it;
    // front() must not be called on an empty list.
    const std::string top = roots.empty() ? "" : PlaceOf(*roots.front(), places);
    if (waves.empty())
        ThrowLoadError(
            file, top,
            "a level needs an enemy wave (an object with an EnemyWaveTemplate): without one its round "
            "can never be won or lost");
    if (surfaces.empty())
        ThrowLoadError(
            file, top,
            "a level needs a navigation surface (a NavMeshSurface): without one its enemies never walk "
            "and its round can never be won or lost");
    // A surface is built by a baker; one no baker names stays empty and its enemies never walk.
    std::vector<platform::nav::NavMeshSurface*> built;
    // A baker counts only if its surface is set and belongs to these roots. Two bakers naming one
    // surface add it twice, which leaves the measured rectangle unchanged.
    for (const NavMeshBaker* baker : bakers)
        if (auto* surface = baker->agent.TryGet();
            surface && std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end())
            built.push_back(surface);
    if (built.empty())
        ThrowLoadError(
            file, PlaceOf(surfaces.front()->GetGameObject(), places),
            "no NavMeshBaker of the level builds its navigation surface: its enemies never walk and "
            "the round can never be won or lost");
    // Only baked surfaces are measured, so a destination that lies on an unbaked one alone is
    // refused.
    const Ground ground = GroundOf(built);
    if (ground.IsEmpty())
        ThrowLoadError(
            file, PlaceOf(surfaces.front()->GetGameObject(), places),
            "the navigation surface finds no walkable ground (no solid box collider on its walkable "
            "layers): its enemies never walk and the round can never be won or lost");
    // Each wave is compared with its own schedule first, so a wrong EnemyCount in a wave of this
    // file is reported there before it can distort the total that CheckCounters uses.
    for (const EnemyWaveTemplate* wave : waves)
        CheckWave(*wave, file, places, assets, ground, counts);
    if (counts) CheckCounters(waves, file, places);
}

void CheckLevelScene(const platform::scene::Scene& scene, const std::string& display, const PlaceMap& places,
                     platform::scene::IAssetResolver& assets) {
    // Build index 0 is the start-up scene and 1 the game scene; the levels follow.
    if (scene.GetBuildIndex() < 2) return;
    const std::vector<const GameObject*> roots(scene.GetRootObjects().begin(), scene.GetRootObjects().end());
    // Caught before CheckLevel so that the error points at the scene's object list.
    if (roots.empty()) ThrowLoadError(display, "/objects", "a level scene needs its level's objects");
    // False skips both the count comparison in CheckWave and the whole of CheckCounters.
    CheckLevel(roots, display, places, assets, false);
}

void CheckLevelPrefab(const platform::scene::Prefab& prefab, const std::string& display,
                      platform::scene::IAssetResolver& assets) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "levels/content/a" is checked and "old/levels/content/a" is not.
    if (prefab.GetPath().rfind("levels/content/", 0) != 0) return;
    CheckLevel({&prefab.GetRoot()}, display, prefab.GetPlaces(), assets, true);
}

} // namespace game

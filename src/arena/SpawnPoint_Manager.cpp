/*
 * Picks a place for each new robot and hands it to the object pool. SpawnBot has
 * GetRandomSpawnPoint gather the transforms of the free points, draws one by random index and
 * passes on only its x and z, with kDropHeight as y. The pool is looked up in awake, so that has
 * to run before the first SpawnBot.
 */
#include "arena/SpawnPoint_Manager.h"

#include "arena/ObjPool.h"
#include "arena/SpawnPoint_Point.h"
#include "core/log.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"

namespace skylorn {

void SpawnPoint_Manager::awake() {
    s_objPool = &sceneObject().component<ObjPool>();
}

void SpawnPoint_Manager::GetRandomSpawnPoint() {
    for (sky::SceneObject* point : spawnPointList) {
        if (!point->component<SpawnPoint_Point>().ocupantes) {
            spawnPointEnable.push_back(&point->transform());
        }
    }
}

void SpawnPoint_Manager::SpawnBot(int botID) {
    if (spawnPointList.empty()) {
        sky::contentError("the stage handed over no spawn points");
    }
    GetRandomSpawnPoint();
    sky::Vec3 point;
    if (spawnPointEnable.empty()) {
        // Every point is taken: the robot still comes, over any of them.
        const int any = sky::Random::range(0, static_cast<int>(spawnPointList.size()));
        point = spawnPointList[static_cast<std::size_t>(any)]->transform().position();
    } else {
        const int free = sky::Random::range(0, static_cast<int>(spawnPointEnable.size()));
        point = spawnPointEnable[static_cast<std::size_t>(free)]->position();
    }
    // Emptied after each draw because GetRandomSpawnPoint only appends.
    spawnPointEnable.clear();
    s_objPool->ActivateBotSpawn(botID, sky::Vec3(point.x, kDropHeight, point.z));
}

} // namespace skylorn

#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace sky {
class SceneObject;
class Transform;
} // namespace sky

namespace skylorn {

class ObjPool;

// Drops each new robot from the sky over a free spawn point of the stage, or over any point
// when all are taken, and holds the two robot counts the waves compare.
class SpawnPoint_Manager : public sky::Component {
public:
    static constexpr float kDropHeight = 30.0f;

    std::vector<sky::SceneObject*> spawnPointList; // handed over by the stage
    int numberBots = 4;                            // robots the arena may hold at once
    int numberBotsAtual = 0;                       // robots in the arena now
    std::vector<sky::Transform*> spawnPointEnable; // free points, within one spawn only
    ObjPool* s_objPool = nullptr;

    int NumberBots() const { return numberBots; }
    void NumberBots(int value) { numberBots = value; }
    int NumberBotsAtual() const { return numberBotsAtual; }
    void NumberBotsAtual(int value) { numberBotsAtual = value; }

    void awake() override;

    void GetRandomSpawnPoint();
    void SpawnBot(int botID);
};

} // namespace skylorn

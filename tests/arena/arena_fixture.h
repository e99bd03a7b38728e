#pragma once

#include "arena/stand_in_robot.h"
#include "engine/scene/world.h"

#include <array>
#include <vector>

namespace skylorn {
class InGame_Navigation;
class ObjPool;
class SpawnBots_Core;
class SpawnPoint_Manager;
} // namespace skylorn

namespace skytest {

// A headless arena: "Game_Manager" with the controller, the pools, the spawn-point manager
// and the waves; the three pool groups and "group_shadows"; a character stand-in at its
// round-start place; four spawn points. Pool templates are minimal stand-ins; robots are
// StandInRobots with a character controller. Every pooled object counts its lives
// (LifeCounter), effects switch themselves off after kEffectTime, and the pools' three sound
// emitters have their clips. Static game state is reset on construction.
class ArenaScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kEffectTime = 3.5f; // the effects' timeToDeactive
    static constexpr std::array<sky::Vec3, 4> kSpawnPoints{
        sky::Vec3{10.0f, 0.0f, 10.0f}, sky::Vec3{50.0f, 0.0f, 10.0f}, sky::Vec3{10.0f, 2.5f, 40.0f},
        sky::Vec3{50.0f, -1.0f, 40.0f}};

    static constexpr float kSpawnPointRadius = 2.0f; // of each point's trigger volume

    explicit ArenaScene(int startDelay = 2);
    ~ArenaScene();
    ArenaScene(const ArenaScene&) = delete;
    ArenaScene& operator=(const ArenaScene&) = delete;

    void advance(float seconds) { world.advance(seconds, kFrame); }
    float now() const { return world.time().time; }
    // Deactivates every robot in the arena, as if all had been destroyed.
    void retireRobots();
    std::vector<sky::SceneObject*> activeRobots() const;

    std::vector<RobotEntry> entries; // every robot activation, in order
    sky::World world;
    sky::SceneObject* gameManager = nullptr;
    skylorn::InGame_Navigation* navigation = nullptr;
    skylorn::ObjPool* objPool = nullptr;
    skylorn::SpawnPoint_Manager* spawnPoints = nullptr;
    skylorn::SpawnBots_Core* waves = nullptr;
    sky::SceneObject* character = nullptr;
    std::array<sky::SceneObject*, 4> spawnPointObjects{};

private:
    void addTemplates();
};

} // namespace skytest

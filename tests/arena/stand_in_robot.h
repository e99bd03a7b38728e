#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <vector>

namespace skylorn {
class SpawnBots_Core;
class SpawnPoint_Manager;
} // namespace skylorn

namespace skytest {

// When and where a robot entered the arena.
struct RobotEntry {
    float time;
    int botType;
    sky::Vec3 position;
};

// Takes a robot's place until the robots exist: it keeps the arena's counts the way every
// robot does (+1 when activated, -1 when deactivated unless departing) and notes each entry.
class StandInRobot : public sky::Component {
public:
    StandInRobot(int type, std::vector<RobotEntry>& entries) : botType(type), m_entries(entries) {}

    int botType;
    bool departing = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<RobotEntry>& m_entries;
    skylorn::SpawnBots_Core* m_waves = nullptr;
    skylorn::SpawnPoint_Manager* m_spawnPoints = nullptr;
};

} // namespace skytest

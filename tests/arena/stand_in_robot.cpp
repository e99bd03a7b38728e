/*
 * Keeps the arena's robot counts in step with its own activation: waking finds the two counters,
 * enabling raises them and logs an entry, disabling lowers them.
 */
#include "arena/stand_in_robot.h"

#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace skytest {

// Must run before the first onEnable, which uses both pointers unchecked.
void StandInRobot::awake() {
    const sky::SceneObject& gameManager = world().object("Game_Manager");
    m_waves = &gameManager.component<skylorn::SpawnBots_Core>();
    m_spawnPoints = &gameManager.component<skylorn::SpawnPoint_Manager>();
}

void StandInRobot::onEnable() {
    ++m_waves->BotCount(botType);
    ++m_spawnPoints->numberBotsAtual;
    m_entries.push_back({time().time, botType, transform().position()});
}

void StandInRobot::onDisable() {
    if (departing) {
        return;
    }
    --m_waves->BotCount(botType);
    --m_spawnPoints->numberBotsAtual;
}

} // namespace skytest

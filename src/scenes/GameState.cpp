/*
 * Clears static state that outlives any one world, including the core counters SpawnBots_Core
 * keeps itself.
 */
#include "scenes/GameState.h"

#include "arena/SpawnBots_Core.h"
#include "state/DataHolder.h"

namespace skylorn {

void ResetGameState() {
    DataHolder::Reset();
    SpawnBots_Core::numberCoreTotal = 0;
    SpawnBots_Core::corecheck = 0;
    SpawnBots_Core::camTimeStart = SpawnBots_Core::kCamTimeStart;
}

} // namespace skylorn

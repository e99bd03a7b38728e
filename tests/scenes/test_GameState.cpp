#include "scenes/GameState.h"

#include "arena/SpawnBots_Core.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

using skylorn::DataHolder;
using skylorn::SpawnBots_Core;

// A round's score and its shadows left behind count for nothing in the next game, and the
// shadows read as a fresh process has them, not as a genuine score of zero.
TEST(GameState, ResetClearsTheRoundsScoreWithDataHolder) {
    DataHolder::op_Statistics[0] = 12;
    DataHolder::GameOver(true);
    SpawnBots_Core::AddCore();
    SpawnBots_Core::AddCore();
    SpawnBots_Core::camTimeStart = 2;
    skylorn::ResetGameState();
    EXPECT_EQ(SpawnBots_Core::numberCoreTotal, 0);
    EXPECT_EQ(SpawnBots_Core::corecheck, 0);
    EXPECT_EQ(DataHolder::NucleoTotal(), 0);
    EXPECT_EQ(SpawnBots_Core::camTimeStart, SpawnBots_Core::kCamTimeStart);
    EXPECT_EQ(DataHolder::op_Statistics[0], 0);
    EXPECT_FALSE(DataHolder::GameOver());
}

} // namespace

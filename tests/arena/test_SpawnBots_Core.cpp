/*
 * Checks which robot types each wave admits, when waves and robots come during a round, and how
 * the score detects edits. The table tests set numberBots and waveCount and call WavesCtrl
 * directly, while the round tests start with Restart_Core or CallStart and advance the scene's
 * clock. The scene logs each robot's type and time in entries, which stays filled after a robot is
 * gone and after a restart. The score tests use static members, so they begin with Restart_Core to
 * reach a known zero.
 */
#include "arena/SpawnBots_Core.h"

#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace skylorn {
namespace {

using skytest::ArenaScene;
using skytest::RobotEntry;

// --- The wave table ---

struct WaveTableCase {
    int numberBots;
    // Indexed by wave - 1, then by type - 1.
    std::array<SpawnBots_Core::WaveMaxima, 5> waves; // values of 0 or below shown as 0
};

class WaveTable : public ::testing::TestWithParam<WaveTableCase> {};

TEST_P(WaveTable, EachWaveSetsTheMaximaOfEveryType) {
    ArenaScene arena;
    SpawnBots_Core& waves = *arena.waves;
    const WaveTableCase& c = GetParam();
    for (int wave = 1; wave <= 5; ++wave) {
        // Both inputs are written again before each WavesCtrl call, so nothing an earlier wave
        // changed can reach the next row.
        arena.spawnPoints->numberBots = c.numberBots;
        waves.waveCount = wave;
        waves.WavesCtrl();
        for (int type = 1; type <= 5; ++type) {
            // Stored maxima may be negative, which admits as few robots as 0 does, so both compare
            // as 0.
            EXPECT_EQ(std::max(waves.BotMax(type), 0),
                      c.waves[std::size_t(wave - 1)][std::size_t(type - 1)])
                << "N " << c.numberBots << " wave " << wave << " type " << type;
        }
    }
}

// Each inner row is one wave, with types 1 to 5 across. The sum need not match the robot count:
// with 5 robots, wave 1 allows 3 + 3 + 1 = 7, while wave 4 allows only 1 + 1 + 1 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(SpawnBots_Core, WaveTable,
                         ::testing::Values(WaveTableCase{4,
                                                         {{{3, 2, 0, 0, 0},
                                                           {2, 2, 2, 0, 0},
                                                           {1, 1, 2, 1, 0},
                                                           {1, 1, 1, 1, 0},
                                                           {1, 1, 1, 1, 1}}}},
                                           WaveTableCase{5,
                                                         {{{3, 3, 1, 0, 0},
                                                           {2, 2, 2, 0, 0},
                                                           {1, 1, 2, 1, 0},
                                                           {1, 1, 1, 1, 0},
                                                           {1, 1, 1, 1, 1}}}},
                                           WaveTableCase{6,
                                                         {{{3, 3, 2, 0, 0},
                                                           {2, 2, 3, 0, 0},
                                                           {1, 1, 3, 1, 0},
                                                           {1, 1, 2, 2, 1},
                                                           {1, 1, 1, 2, 2}}}}),
                         [](const auto& param) {
                             return "Robots" + std::to_string(param.param.numberBots);
                         });

TEST(SpawnBots_Core, StoredMaximaKeepTheirNegativeValues) {
    ArenaScene arena;
    arena.spawnPoints->numberBots = 4;
    arena.waves->waveCount = 1;
    arena.waves->WavesCtrl();
    EXPECT_EQ(arena.waves->bot04Max, -2);
    EXPECT_EQ(arena.waves->bot05Max, -2);
}

// --- The schedule of a round ---

std::optional<float> firstEntryOf(const std::vector<RobotEntry>& entries, int botType) {
    // Entries are logged in order of time, so the first match is the earliest. A type that never
    // came gives nullopt, which the caller must check before reading it.
    for (const RobotEntry& e : entries) {
        if (e.botType == botType) {
            return e.time;
        }
    }
    return std::nullopt;
}

class WaveSchedule : public ::testing::TestWithParam<int> {};

// Robots are destroyed as fast as they come, so the arena always has room and every type
// enters as soon as a wave admits it.
TEST_P(WaveSchedule, FollowsTheStartDelayAndTheFortySecondWaves) {
    const int delay = GetParam();
    ArenaScene arena(delay);
    SpawnBots_Core& waves = *arena.waves;
    const float t0 = arena.now();
    waves.Restart_Core();
    const float firstWave = t0 + float(delay);
    // Advances in quarter seconds and retires the robots after each, so it can stop up to 0.25 s
    // past t. The small tolerance avoids an extra step when rounding leaves the clock just short
    // of t.
    const auto runUntil = [&](float t) {
        while (arena.now() < t - 1e-4f) {
            arena.advance(0.25f);
            arena.retireRobots();
        }
    };

    runUntil(firstWave - 0.1f);
    EXPECT_TRUE(arena.entries.empty());
    EXPECT_EQ(waves.waveCount, 0);
    runUntil(firstWave + 0.25f);
    ASSERT_FALSE(arena.entries.empty());
    EXPECT_GE(arena.entries.front().time, firstWave);
    EXPECT_EQ(waves.waveCount, 1);

    // Five waves of 40 s make a cycle of 200 s, so this is the last second of wave 5.
    runUntil(firstWave + 199.0f); // the first cycle
    EXPECT_EQ(waves.waveCount, 5);
    EXPECT_EQ(arena.spawnPoints->numberBots, 4);
    const auto firstType4 = firstEntryOf(arena.entries, 4);
    const auto firstType5 = firstEntryOf(arena.entries, 5);
    ASSERT_TRUE(firstType4 && firstType5);
    // Wave 3 begins after 2 * 40 = 80 s and wave 5 after 4 * 40 = 160 s. With 4 robots these are
    // the first waves whose maximum for types 4 and 5 is above zero.
    EXPECT_GE(*firstType4, firstWave + 80.0f);  // wave 3
    EXPECT_GE(*firstType5, firstWave + 160.0f); // wave 5
    EXPECT_LT(*firstType5, firstWave + 200.0f);

    runUntil(firstWave + 201.0f);
    EXPECT_EQ(waves.waveCount, 1);
    EXPECT_EQ(arena.spawnPoints->numberBots, 5);
    EXPECT_EQ(waves.waveTime, 30); // lowered, yet the waves keep their 40 s
    // If waves followed the lowered waveTime of 30 s, wave 2 would have begun at 230 s.
    runUntil(firstWave + 239.0f);
    EXPECT_EQ(waves.waveCount, 1);
    runUntil(firstWave + 399.0f);
    EXPECT_EQ(arena.spawnPoints->numberBots, 5);
    runUntil(firstWave + 401.0f);
    EXPECT_EQ(arena.spawnPoints->numberBots, 6);
    // The cycles ending at 600 s and 800 s add no more robots, so 6 is the ceiling.
    runUntil(firstWave + 801.0f);
    EXPECT_EQ(arena.spawnPoints->numberBots, 6);
    EXPECT_EQ(waves.waveTime, 10);

    // Holds across wave and cycle changes too: two entries are at least half a second apart, less
    // a little float slack.
    for (std::size_t i = 1; i < arena.entries.size(); ++i) {
        EXPECT_GE(arena.entries[i].time - arena.entries[i - 1].time, 0.5f - 1e-3f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SpawnBots_Core, WaveSchedule, ::testing::Values(2, 10),
                         [](const auto& param) {
                             return "StartDelay" + std::to_string(param.param);
                         });

TEST(SpawnBots_Core, FillsTheArenaUpToTheWaveMaximaAndWaitsForRoom) {
    ArenaScene arena;
    SpawnBots_Core& waves = *arena.waves;
    waves.Restart_Core();
    // Ten seconds cover the two-second start delay and four spawns. Wave 1 allows 3 + 2 = 5
    // robots, so the limit reached here is the arena's 4, not the maxima.
    arena.advance(10.0f);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 4);
    EXPECT_LE(waves.bot01Count, 3);
    EXPECT_LE(waves.bot02Count, 2);
    EXPECT_EQ(waves.bot03Count + waves.bot04Count + waves.bot05Count, 0);
    EXPECT_EQ(arena.entries.size(), 4u);

    arena.advance(10.0f);
    EXPECT_EQ(arena.entries.size(), 4u);
    EXPECT_TRUE(waves.readyToSpawn); // waiting for room, not for a spawn

    // One robot leaving is enough. The spawner is already waiting, so the replacement comes within
    // 0.1 s instead of after a new pause.
    arena.activeRobots().front()->setActive(false);
    arena.advance(0.1f);
    EXPECT_EQ(arena.entries.size(), 5u);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 4);
}

TEST(SpawnBots_Core, WithRoomButNoTypeBelowItsMaximumNothingComesAndTheCheckRepeats) {
    ArenaScene arena;
    SpawnBots_Core& waves = *arena.waves;
    waves.Restart_Core();
    arena.advance(2.1f);
    arena.retireRobots();
    // Maxima set by hand last only until the next wave recomputes them. Wave 1 runs from 2 s to 42
    // s, so they hold for this whole test.
    waves.bot01Max = 0;
    waves.bot02Max = 0;
    const std::size_t before = arena.entries.size();
    arena.advance(2.0f);
    EXPECT_EQ(arena.entries.size(), before);
    EXPECT_TRUE(waves.readyToSpawn);
    // Type 3 is now the only one admitted. Its arrival within two frames shows that the check runs
    // continually and not after another pause.
    waves.bot03Max = 1;
    arena.advance(2.0 * ArenaScene::kFrame);
    ASSERT_EQ(arena.entries.size(), before + 1);
    EXPECT_EQ(arena.entries.back().botType, 3);
}

TEST(SpawnBots_Core, TheCountdownStartsTheRoundAfterTheCameraIntro) {
    ArenaScene arena;
    const float t0 = arena.now();
    arena.waves->CallStart();
    // The intro takes 9 s and the start delay 2 s, so the first robot is due at 11 s. The checks
    // fall at 10.9 s and 11.1 s.
    arena.advance(9.0f + 2.0f - 0.1f);
    EXPECT_TRUE(arena.entries.empty());
    arena.advance(0.2f);
    ASSERT_FALSE(arena.entries.empty());
    EXPECT_GE(arena.entries.front().time, t0 + 11.0f);
}

TEST(SpawnBots_Core, ARestartDuringTheStartDelayStartsTheDelayAgain) {
    ArenaScene arena;
    SpawnBots_Core& waves = *arena.waves;
    waves.Restart_Core();
    arena.advance(1.5f);
    const float restart = arena.now();
    waves.Restart_Core();
    // The first delay would have ended 0.5 s after the restart, so a start that survived it would
    // show up here.
    arena.advance(1.9f);
    EXPECT_TRUE(arena.entries.empty());
    EXPECT_EQ(waves.waveCount, 0);
    arena.advance(0.2f);
    ASSERT_FALSE(arena.entries.empty());
    EXPECT_GE(arena.entries.front().time, restart + 2.0f);
}

TEST(SpawnBots_Core, ARestartDuringASpawnPauseCancelsIt) {
    ArenaScene arena;
    SpawnBots_Core& waves = *arena.waves;
    waves.Restart_Core();
    // Single frames catch the first entry as it happens, so the 0.2 s below falls inside the
    // half-second pause that follows a spawn.
    while (arena.entries.empty()) {
        arena.advance(ArenaScene::kFrame);
    }
    arena.advance(0.2f);
    ASSERT_EQ(arena.entries.size(), 1u);
    const float restart = arena.now();
    waves.Restart_Core();
    EXPECT_EQ(waves.bot01Count + waves.bot02Count, 0);
    EXPECT_EQ(arena.spawnPoints->numberBots, 4);

    // The old pause had about 0.3 s left. Had it survived the restart, a second robot or a set
    // readyToSpawn would appear well before the new delay ends.
    arena.advance(1.9f);
    EXPECT_EQ(arena.entries.size(), 1u);
    EXPECT_FALSE(waves.readyToSpawn);
    arena.advance(0.2f);
    ASSERT_EQ(arena.entries.size(), 2u);
    EXPECT_GE(arena.entries.back().time, restart + 2.0f);
}

// --- The score and its tamper check ---

TEST(SpawnBots_Core, PickupsMakeAGenuineScoreAndARestartZeroesIt) {
    ArenaScene arena;
    arena.waves->Restart_Core();
    EXPECT_TRUE(SpawnBots_Core::ScoreIsGenuine());
    for (int i = 0; i < 7; ++i) {
        SpawnBots_Core::AddCore();
    }
    EXPECT_EQ(SpawnBots_Core::numberCoreTotal, 7);
    EXPECT_TRUE(SpawnBots_Core::ScoreIsGenuine());
    arena.waves->Restart_Core();
    EXPECT_EQ(SpawnBots_Core::numberCoreTotal, 0);
    EXPECT_TRUE(SpawnBots_Core::ScoreIsGenuine());
}

struct Tamper {
    const char* what;
    // A plain function pointer, so the edits are lambdas without captures and reach the score
    // through static members only.
    void (*edit)();
};

class ScoreTamper : public ::testing::TestWithParam<Tamper> {};

TEST_P(ScoreTamper, IsCaughtAndStaysCaughtThroughLaterPickups) {
    ArenaScene arena;
    arena.waves->Restart_Core();
    for (int i = 0; i < 5; ++i) {
        SpawnBots_Core::AddCore();
    }
    GetParam().edit();
    EXPECT_FALSE(SpawnBots_Core::ScoreIsGenuine());
    // Later pickups must carry the mismatch along. Rebuilding the shadow or checksum from the
    // edited score would make it look genuine again.
    for (int i = 0; i < 3; ++i) {
        SpawnBots_Core::AddCore();
    }
    EXPECT_FALSE(SpawnBots_Core::ScoreIsGenuine());
}

INSTANTIATE_TEST_SUITE_P(
    SpawnBots_Core, ScoreTamper,
    ::testing::Values(Tamper{"score", [] { SpawnBots_Core::numberCoreTotal = 500; }},
                      Tamper{"shadow",
                             [] { DataHolder::NucleoTotal(DataHolder::NucleoTotal() ^ 0x40); }},
                      Tamper{"checksum", [] { ++SpawnBots_Core::corecheck; }},
                      // The mask can be read off the score and its shadow; the checksum key cannot.
                      Tamper{"score and shadow",
                             [] {
                                 // The shadow is the score XORed with the mask, so XORing the two
                                 // gives the mask back: with 5 pickups, (5 ^ mask) ^ 5 = mask. It
                                 // must be read before the score is overwritten.
                                 const int mask =
                                     DataHolder::NucleoTotal() ^ SpawnBots_Core::numberCoreTotal;
                                 SpawnBots_Core::numberCoreTotal = 500;
                                 // Score and shadow agree again at 500, which leaves the checksum
                                 // alone to catch this edit.
                                 DataHolder::NucleoTotal(500 ^ mask);
                             }}),
    [](const auto& param) {
        std::string name = param.param.what;
        // Test names may not contain spaces, so "score and shadow" becomes "score_and_shadow".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace skylorn

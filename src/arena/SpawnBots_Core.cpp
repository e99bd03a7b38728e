#include "arena/SpawnBots_Core.h"

#include "arena/SpawnPoint_Manager.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <random>

namespace skylorn {

namespace {

constexpr int kStartBots = 4;
constexpr int kMostBots = 6;
constexpr int kWaveTimeStep = 10;
constexpr int kShortestWaveTime = 10;

// The score tamper check. A memory editor finds the score by searching for a number that
// grows by one with every core, and rewrites it. So besides numberCoreTotal the round keeps
// two shadows: DataHolder::NucleoTotal holds the count XOR a key, and corecheck a checksum
// of that count under a second key; both keys are drawn afresh in every process. The score
// is genuine only when all three agree, which no edit of one or two of them achieves, and a
// pickup refreshes the checksum only while they agree, so a broken tally stays broken.
struct ScoreKeys {
    std::uint32_t mask;
    std::uint64_t checksum;
};

const ScoreKeys& scoreKeys() {
    static const ScoreKeys keys = [] {
        std::random_device device;
        const auto word = [&device] { return static_cast<std::uint32_t>(device()); };
        const std::uint32_t mask = word();
        const std::uint64_t checksum = (std::uint64_t{word()} << 32) | word();
        return ScoreKeys{mask, checksum};
    }();
    return keys;
}

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

int maskedCount(int count) {
    return static_cast<int>(static_cast<std::uint32_t>(count) ^ scoreKeys().mask);
}

int checksumOf(int count) {
    const std::uint64_t key = scoreKeys().checksum;
    const std::uint64_t value = std::uint64_t{static_cast<std::uint32_t>(count)};
    return static_cast<int>(static_cast<std::uint32_t>(mix(mix(value ^ key) + key)));
}

} // namespace

int& SpawnBots_Core::BotCount(int botType) {
    assert(botType >= 1 && botType <= kBotTypes);
    int* const counts[kBotTypes] = {&bot01Count, &bot02Count, &bot03Count, &bot04Count,
                                    &bot05Count};
    return *counts[botType - 1];
}

int SpawnBots_Core::BotMax(int botType) const {
    assert(botType >= 1 && botType <= kBotTypes);
    const int maxima[kBotTypes] = {bot01Max, bot02Max, bot03Max, bot04Max, bot05Max};
    return maxima[botType - 1];
}

SpawnBots_Core::WaveMaxima SpawnBots_Core::WaveMaximaFor(int wave, int numberBots) {
    const int n = numberBots;
    switch (wave) {
    case 1:
        return {3, std::clamp(n - 2, 2, 3), n - 4, n - 6, n - 6};
    case 2:
        return {2, 2, n / 2, n - 6, n - 6};
    case 3:
        return {1, 1, n / 2, n / 4, n - 6};
    case 4:
        return {1, 1, n / 3, n / 3, n - 5};
    case 5:
        return {1, 1, n / 4, n / 3, n / 3};
    default:
        return {};
    }
}

void SpawnBots_Core::ResetCores() {
    numberCoreTotal = 0;
    DataHolder::NucleoTotal(maskedCount(0));
    corecheck = checksumOf(0);
}

void SpawnBots_Core::AddCore() {
    const bool genuine = ScoreIsGenuine();
    const int shadow = maskedCount(DataHolder::NucleoTotal()) + 1;
    DataHolder::NucleoTotal(maskedCount(shadow));
    if (genuine) {
        corecheck = checksumOf(shadow);
    }
    ++numberCoreTotal;
}

bool SpawnBots_Core::ScoreIsGenuine() {
    const int shadow = maskedCount(DataHolder::NucleoTotal());
    return shadow == numberCoreTotal && corecheck == checksumOf(shadow);
}

void SpawnBots_Core::awake() {
    s_SP_M = &sceneObject().component<SpawnPoint_Manager>();
    registerMethod("WaveCount", [this] { WaveCount(); });
}

void SpawnBots_Core::start() {
    stopAllRoutines();
}

void SpawnBots_Core::update() {
    if (s_SP_M->numberBotsAtual < s_SP_M->numberBots && readyToSpawn) {
        readyToSpawn = false;
        RandomSpawnCall();
    }
}

void SpawnBots_Core::CallStart() {
    startRoutine(StartCount());
}

sky::Routine SpawnBots_Core::StartCount() {
    co_await sky::wait(static_cast<float>(camTimeStart));
    Restart_Core();
}

void SpawnBots_Core::Restart_Core() {
    stopAllRoutines();
    cancelInvoke("WaveCount");
    readyToSpawn = false;
    ResetCores();
    SetMaxima(WaveMaxima{});
    for (int type = 1; type <= kBotTypes; ++type) {
        BotCount(type) = 0;
    }
    s_SP_M->numberBots = kStartBots;
    waveCount = 0;
    startRoutine(GameStart());
}

sky::Routine SpawnBots_Core::GameStart() {
    waveTime = kRoundWaveTime;
    co_await sky::wait(static_cast<float>(DataHolder::op_Settings[6]));
    // The period is fixed when the timer starts; lowering waveTime later changes nothing.
    invokeRepeating("WaveCount", 0.0f, static_cast<float>(waveTime));
    readyToSpawn = true;
}

void SpawnBots_Core::WaveCount() {
    ++waveCount;
    WavesCtrl();
}

void SpawnBots_Core::WavesCtrl() {
    if (waveCount > kWavesPerCycle) {
        waveCount = 1;
        if (s_SP_M->numberBots < kMostBots) {
            ++s_SP_M->numberBots;
        }
        // Only the stored value shrinks; the running timer keeps its 40 s for the round.
        if (waveTime > kShortestWaveTime) {
            waveTime -= kWaveTimeStep;
        }
    }
    SetMaxima(WaveMaximaFor(waveCount, s_SP_M->numberBots));
}

void SpawnBots_Core::SetMaxima(const WaveMaxima& maxima) {
    bot01Max = maxima[0];
    bot02Max = maxima[1];
    bot03Max = maxima[2];
    bot04Max = maxima[3];
    bot05Max = maxima[4];
}

void SpawnBots_Core::RandomSpawnCall() {
    std::array<int, kBotTypes> candidates{};
    int count = 0;
    for (int type = 1; type <= kBotTypes; ++type) {
        if (BotCount(type) < BotMax(type)) {
            candidates[static_cast<std::size_t>(count++)] = type;
        }
    }
    if (count == 0) {
        readyToSpawn = true; // no type has room: look again next frame
        return;
    }
    startRoutine(BotSpawnCall(candidates[static_cast<std::size_t>(sky::Random::range(0, count))]));
}

sky::Routine SpawnBots_Core::BotSpawnCall(int botID) {
    s_SP_M->SpawnBot(botID);
    co_await sky::wait(waitTime);
    readyToSpawn = true;
}

} // namespace skylorn

#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <array>

namespace skylorn {

class SpawnPoint_Manager;

// Decides when and which robots enter the arena: an endless cycle of five waves, one every
// 40 s, each capping how many robots of every type may be in at once, and at most one new
// robot every half second while the arena has room. It also keeps the round's score.
class SpawnBots_Core : public sky::Component {
public:
    static constexpr int kBotTypes = 5;
    static constexpr int kWavesPerCycle = 5;
    static constexpr int kRoundWaveTime = 40;
    using WaveMaxima = std::array<int, kBotTypes>; // types 1..5

    // Robots of each type allowed at once this wave; 0 or below admits none.
    int bot01Max = 0;
    int bot02Max = 0;
    int bot03Max = 0;
    int bot04Max = 0;
    int bot05Max = 0;
    // Robots of each type in the arena now, kept by the robots themselves.
    int bot01Count = 0;
    int bot02Count = 0;
    int bot03Count = 0;
    int bot04Count = 0;
    int bot05Count = 0;
    bool readyToSpawn = false;
    float waitTime = 0.5f; // seconds from one spawn to the next
    int waveCount = 0;     // 1..5 in the cycle; 0 before the round's first wave
    int waveTime = 10;     // wave period in seconds; each round's waves run at 40
    SpawnPoint_Manager* s_SP_M = nullptr;

    static inline int numberCoreTotal = 0; // the round's score: cores collected
    static inline int corecheck = 0;       // keyed checksum of the score shadow
    static constexpr int kCamTimeStart = 9;
    static inline int camTimeStart = kCamTimeStart; // seconds of the first round's camera intro

    int& BotCount(int botType); // bot01Count..bot05Count by type 1..5
    int BotMax(int botType) const;

    // The maxima of a wave (1..5) for an arena that holds `numberBots` robots at once.
    static WaveMaxima WaveMaximaFor(int wave, int numberBots);

    // The score and its tamper check. AddCore is the one way a pickup counts; ScoreIsGenuine
    // tells whether numberCoreTotal is what the pickups made it.
    static void AddCore();
    static bool ScoreIsGenuine();

    void awake() override;
    void start() override;
    void update() override;

    void CallStart();
    // The first round's countdown. The arena controller runs it as its own routine, so that
    // this component's start hook and Restart_Core leave it alone.
    sky::Routine StartCount();
    void Restart_Core();
    sky::Routine GameStart();
    void WaveCount();
    void WavesCtrl();
    void RandomSpawnCall();
    sky::Routine BotSpawnCall(int botID);

private:
    static void ResetCores();
    void SetMaxima(const WaveMaxima& maxima);
};

} // namespace skylorn

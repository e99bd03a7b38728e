#pragma once

#include <array>
#include <functional>
#include <string>

namespace sky {
class GameServices;
class KeyValueStore;
class ServiceCatalog;
} // namespace sky

namespace skylorn {

// What the arena reports to the player's game-services account: the round's score to its
// stage's boards, and the achievements of robot feats and score thresholds. Nothing waits
// for a report's outcome. The boards' and achievements' identifiers come from the services
// catalog (content), by the game's names for them.
class OnlineReports {
public:
    static constexpr int kStages = 3;

    OnlineReports(sky::GameServices& services, sky::KeyValueStore& store,
                  const sky::ServiceCatalog& catalog);

    std::array<std::string, kStages> scoreboardID;      // normal boards, by stage
    std::array<std::string, kStages> scoreboardDailyID; // daily boards, by stage
    int scoreAchievementCount; // the score from which the next score achievements report

    bool Authenticated() const;
    // Signs in again; `done` runs when the attempt ends, whether it worked or not.
    void GPGConnect(std::function<void()> done);

    // Posts mS to the stage's normal board, and in daily mode then to its daily board. Only
    // a score above 0 that is the round's core count, whose count passed the tamper check,
    // of a signed-in player; false when nothing was posted.
    bool PostGoogleScore(int mS, int numberCoreTotal, bool scoreGenuine);

    void Bot02Achievement(); // one type-2 robot's shots destroyed 8 robots in one life
    void Bot04Achievement(); // one type-4 robot's shots destroyed 4 robots in one life
    void Bot05Achievement(); // a type-5 robot fell to its own shot

    // The score achievements scoreAchieved reaches, from scoreAchievementCount on; then the
    // count steps on (15, 25, 50, 75, ...) and is stored. Signed out nothing is reported and
    // the count stays, so no achievement is skipped while nobody could receive it.
    void GoogleAchievements(int scoreAchieved);

    // The game over's report: every character unlocked, at 420 robots destroyed.
    void GameOverAchievement(int botElimSum);

    static int NextScoreAchievement(int count);

private:
    void Report(const std::string& achievement);

    sky::GameServices& m_services;
    sky::KeyValueStore& m_store;
    std::string m_iAmAMachine;
    std::string m_hastaLaVistaBaby;
    std::string m_illBeBack;
    std::array<std::string, 5> m_scoreAchievements; // at 15, 25, 50, 75 and 100
    std::string m_quorvansUnite;
};

} // namespace skylorn

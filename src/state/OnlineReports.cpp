/*
 * Sends a round's results to the game services: scores to the leaderboards, feats and thresholds
 * to the achievements. The constructor resolves the identifiers from the catalog and loads the
 * score from which achievements report; later calls use those members. GoogleAchievements advances
 * that score and writes it back, so it carries over to the next run. Services and store are held
 * by reference and must outlive the object.
 */
#include "state/OnlineReports.h"

#include "platform/game_services.h"
#include "platform/service_catalog.h"
#include "state/DataHolder.h"
#include "state/StoredProgress.h"

#include <limits>

namespace skylorn {

namespace {

// Ascending, and paired by index with m_scoreAchievements; GoogleAchievements stops at the first
// threshold the score misses.
constexpr std::array<int, 5> kScoreThresholds{15, 25, 50, 75, 100};
constexpr int kScoreStep = 25;
// Must match the constant of the same name in DataHolder.cpp, or this achievement and the
// character unlocks drift apart.
constexpr int kRobotsPerCharacter = 60;
constexpr int kCharacterLevelOfAll = 7; // the eighth character

} // namespace

OnlineReports::OnlineReports(sky::GameServices& services, sky::KeyValueStore& store,
                             const sky::ServiceCatalog& catalog)
    : scoreAchievementCount(StoredProgress::ScoreAchievement(store)), m_services(services),
      m_store(store) {
    for (int stage = 0; stage < kStages; ++stage) {
        // Stages count from 0 but the catalog's names from 1: stage 0 asks for
        // "leaderboard_normal_mode__1".
        const std::string number = std::to_string(stage + 1);
        scoreboardID[std::size_t(stage)] =
            catalog.leaderboardId("leaderboard_normal_mode__" + number);
        scoreboardDailyID[std::size_t(stage)] =
            catalog.leaderboardId("leaderboard_daily_play__" + number);
    }
    m_iAmAMachine = catalog.achievementId("achievement_i_am_a_machine");
    m_hastaLaVistaBaby = catalog.achievementId("achievement_hasta_la_vista_baby");
    m_illBeBack = catalog.achievementId("achievement_ill_be_back");
    m_scoreAchievements = {catalog.achievementId("achievement_you_can_do_it"),
                           catalog.achievementId("achievement_dont_hide_run"),
                           catalog.achievementId("achievement_youre_almost_a_survivor"),
                           catalog.achievementId("achievement_you_are_the_resistance"),
                           catalog.achievementId("achievement_the_last_quorvan")};
    m_quorvansUnite = catalog.achievementId("achievement_quorvans_unite");
}

bool OnlineReports::Authenticated() const {
    return m_services.isSignedIn();
}

void OnlineReports::GPGConnect(std::function<void()> done) {
    // The callback owns done, since the sign-in may end after this function has returned; an empty
    // done is allowed.
    m_services.signIn([done = std::move(done)](bool) {
        if (done) {
            done();
        }
    });
}

bool OnlineReports::PostGoogleScore(int mS, int numberCoreTotal, bool scoreGenuine) {
    const int stage = DataHolder::GameStage();
    if (mS != numberCoreTotal || mS <= 0 || !scoreGenuine || !Authenticated() || stage < 0 ||
        stage >= kStages) {
        return false;
    }
    m_services.reportScore(mS, scoreboardID[std::size_t(stage)], nullptr);
    if (DataHolder::GameMode() == 1) {
        m_services.reportScore(mS, scoreboardDailyID[std::size_t(stage)], nullptr);
    }
    return true;
}

void OnlineReports::Bot02Achievement() {
    Report(m_iAmAMachine);
}

void OnlineReports::Bot04Achievement() {
    Report(m_hastaLaVistaBaby);
}

void OnlineReports::Bot05Achievement() {
    Report(m_illBeBack);
}

void OnlineReports::GoogleAchievements(int scoreAchieved) {
    if (scoreAchieved < scoreAchievementCount || !Authenticated()) {
        return;
    }
    for (std::size_t i = 0; i < kScoreThresholds.size() && scoreAchieved >= kScoreThresholds[i];
         ++i) {
        Report(m_scoreAchievements[i]);
    }
    // One step per call, however high the score: 60 with the count at 15 reports the achievements
    // at 15, 25 and 50, then moves the count to 25.
    scoreAchievementCount = NextScoreAchievement(scoreAchievementCount);
    StoredProgress::SaveScoreAchievement(m_store, scoreAchievementCount);
}

void OnlineReports::GameOverAchievement(int botElimSum) {
    // Whole-number division: 419 robots give 6 and report nothing, 420 give 7.
    if (botElimSum / kRobotsPerCharacter >= kCharacterLevelOfAll) {
        Report(m_quorvansUnite);
    }
}

int OnlineReports::NextScoreAchievement(int count) {
    if (count == kScoreThresholds[0]) {
        return kScoreThresholds[1];
    }
    // Compares against the maximum minus the step, because adding first could overflow.
    return count > std::numeric_limits<int>::max() - kScoreStep ? std::numeric_limits<int>::max()
                                                                : count + kScoreStep;
}

void OnlineReports::Report(const std::string& achievement) {
    m_services.reportAchievement(achievement, 100.0, nullptr);
}

} // namespace skylorn

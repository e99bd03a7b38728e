/*
 * Decides what a finished round earned from DataHolder's statistics and scores. The unlock levels
 * are taken at the round's start and again after its statistics are counted, then compared. A best
 * score changes in memory only; saveScore tells the caller to store it.
 */
#include "state/RoundResults.h"

#include "state/DataHolder.h"

#include <algorithm>

namespace skylorn {

namespace {} // namespace

RoundResults::UnlockLevels RoundResults::CurrentUnlockLevels() {
    // This order defines the kind numbers in UnlockNotices.
    return {DataHolder::UnlockedSkins(), DataHolder::UnlockedCharacters(),
            DataHolder::UnlockedStages(), DataHolder::UnlockedPowerUps()};
}

RoundResults::UnlockList RoundResults::UnlockNotices(const UnlockLevels& atRoundStart,
                                                     const UnlockLevels& now) {
    UnlockList list{};
    int row = 0;
    for (int kind = 0; kind < kUnlockKinds && row < kNoticeRows; ++kind) {
        if (atRoundStart[std::size_t(kind)] < now[std::size_t(kind)]) {
            list[std::size_t(row++)] = {kind, 1};
        }
    }
    return list;
}

RoundResults::BestScore RoundResults::UpdateBestScore(int score) {
    const int stage = std::clamp(DataHolder::GameStage(), 0, 2);
    const bool daily = DataHolder::GameMode() == 1;
    BestScore result;
    // A tie is no new best. A daily 40 against a daily best of 30 and a normal best of 35 sets
    // both to 40.
    if (score > DataHolder::BestScore(stage, daily)) {
        DataHolder::BestScore(stage, daily, score);
        if (DataHolder::BestScore(stage, false) < DataHolder::BestScore(stage, true)) {
            DataHolder::BestScore(stage, false, DataHolder::BestScore(stage, true));
        }
        result.saveScore = true;
    }
    result.posted = DataHolder::BestScore(stage, daily);
    return result;
}

} // namespace skylorn

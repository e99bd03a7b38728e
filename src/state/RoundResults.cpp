#include "state/RoundResults.h"

#include "state/DataHolder.h"

#include <algorithm>

namespace skylorn {

namespace {

int Best(int stage, bool daily) {
    switch (stage) {
    case 0:
        return daily ? DataHolder::DailyScore1() : DataHolder::NormalScore1();
    case 1:
        return daily ? DataHolder::DailyScore2() : DataHolder::NormalScore2();
    default:
        return daily ? DataHolder::DailyScore3() : DataHolder::NormalScore3();
    }
}

void SetBest(int stage, bool daily, int value) {
    switch (stage) {
    case 0:
        daily ? DataHolder::DailyScore1(value) : DataHolder::NormalScore1(value);
        break;
    case 1:
        daily ? DataHolder::DailyScore2(value) : DataHolder::NormalScore2(value);
        break;
    default:
        daily ? DataHolder::DailyScore3(value) : DataHolder::NormalScore3(value);
        break;
    }
}

} // namespace

RoundResults::UnlockLevels RoundResults::CurrentUnlockLevels() {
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
    if (score > Best(stage, daily)) {
        SetBest(stage, daily, score);
        if (Best(stage, false) < Best(stage, true)) {
            SetBest(stage, false, Best(stage, true));
        }
        result.saveScore = true;
    }
    result.posted = Best(stage, daily);
    return result;
}

} // namespace skylorn

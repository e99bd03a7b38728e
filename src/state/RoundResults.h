#pragma once

#include <array>

namespace skylorn {

// The pure part of a game over: whether the round set a best score, and which unlocks it
// earned. The arena's game-over screen shows what these decide.
class RoundResults {
public:
    RoundResults() = delete;

    static constexpr int kUnlockKinds = 4; // robot skin, character, stage, power-up
    static constexpr int kNoticeRows = 3;
    using UnlockLevels = std::array<int, kUnlockKinds>;
    // Per row: the unlock kind, and 1 when the row's notice is shown.
    using UnlockList = std::array<std::array<int, 2>, kNoticeRows>;

    // Robot skins unlocked, characters unlocked (the first one included), stages beyond the
    // first, power-ups: each a function of the lifetime statistics.
    static UnlockLevels CurrentUnlockLevels();

    // One notice per kind whose level rose since the round started (however many steps),
    // filled from row 0 in kind order. A round that raises all four has three rows for them:
    // the power-up's notice gives way, and nothing is written past the last row.
    static UnlockList UnlockNotices(const UnlockLevels& atRoundStart, const UnlockLevels& now);

    struct BestScore {
        bool saveScore = false; // a new best: the store gets the stage's best scores
        int posted = 0;         // the stage's best of the mode, for the online board
    };
    // The round's score against the best of the current stage and mode: a higher score
    // becomes that best, and a daily best above the stage's normal best raises it too.
    static BestScore UpdateBestScore(int score);
};

} // namespace skylorn

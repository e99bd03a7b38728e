#pragma once

#include <optional>

namespace skylorn {

// What a locked choice waits for, and how far the lifetime statistics have come towards it,
// so a lock can say how it opens.
class UnlockProgress {
public:
    UnlockProgress() = delete;

    enum class Measure {
        Cores,    // collected, all time
        Robots,   // destroyed, all time
        Tomorrow, // the daily round, played today already
    };
    struct Goal {
        Measure measure = Measure::Cores;
        int need = 0; // the count that unlocks it
        int have = 0; // the count so far, never above need
        bool reached() const { return have >= need; }
    };

    static Goal ForStage(int stage);         // stages 1, 2
    static Goal ForPowerUp(int powerUp);     // power-ups 1..4
    static Goal ForCharacter(int character); // characters 2..8
    static Goal ForSkin(int skin);           // skins 1..4
    static Goal ForDaily();

    // The next unlock of each kind (RoundResults' kinds: skin, character, stage, power-up),
    // and of them the one nearest at hand, by the share of its step still missing, then by
    // the count still missing; none once everything is unlocked.
    struct Next {
        int kind = 0;
        Goal goal;
    };
    static std::optional<Goal> NextOfKind(int kind);
    static std::optional<Next> Nearest();
};

} // namespace skylorn

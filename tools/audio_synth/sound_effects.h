#pragma once

#include "synth_parts.h"

namespace synth {

// The game's sound effects, each at a peak of about 1: the mastering sets their loudness.
Samples robotExplosion();
Samples coreExpiry();
Samples corePickup();
Samples shieldHit();
Samples shieldGain();
Samples abduction();
Samples chickPeep();
Samples shoot01();
Samples shoot02();
Samples groundImpact();
// A rocket's roar, `loopSeconds` long once its seam is closed; it renders a little more, which
// the mastering folds over its start (kLoopOverlap).
Samples rocket(double wobbleHz, double cut, unsigned seed, double loopSeconds);
Samples hitImpact(double pitch, unsigned seed);
Samples menuSelect();
Samples menuRefused();
Samples unlockYay();

constexpr double kLoopOverlap = 0.1; // seconds

} // namespace synth

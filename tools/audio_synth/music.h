#pragma once

#include "synth_parts.h"

namespace synth {

// The two pieces, from a small step sequencer, at a peak of about 1.
Samples titleMusic();
Samples arenaMusic();

} // namespace synth

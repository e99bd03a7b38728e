#pragma once

#include "platform/app_display.h"
#include "state/ReplayFile.h"

#include <nlohmann/json.hpp>

namespace skytest {

struct RecordedRound {
    skylorn::ReplayFile replay;
    nlohmann::json summary;
};

// One round played headless by a character steered round in circles, recorded as the game
// records it: stage 0..2, daily on `day`.
RecordedRound RecordRound(int stage, bool daily, sky::LocalDate day);

} // namespace skytest

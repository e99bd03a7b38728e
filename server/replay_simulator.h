#pragma once

#include "app/replay_simulation.h"

#include <cstdint>
#include <optional>
#include <span>

namespace skylorn::services {

// Where the prover's rounds play again: on a thread of the server, or in processes of their
// own. `bytes` is the file `file` was read from. None when the simulation itself failed (a
// process that died on the replay).
class ReplaySimulator {
public:
    virtual ~ReplaySimulator() = default;
    virtual std::optional<ReplaySimulation> simulate(std::span<const std::uint8_t> bytes,
                                                     const ReplayFile& file,
                                                     const ReplayLimits& limits) = 0;
};

} // namespace skylorn::services

/*
 * Clamps the mix in place, sample by sample, keeping nothing between buffers.
 */
#include "audio/master_bus.h"

#include <algorithm>

namespace sky {

void MasterBus::process(float* stereo, int frames) const {
    for (int i = 0; i < 2 * frames; ++i) {
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
    }
}

} // namespace sky

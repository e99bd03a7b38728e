/*
 * Blends fog linearly between its start and end distances; with no room between them it becomes a
 * step, avoiding a division by zero.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

namespace sky {

float RenderSettings::fogAmount(float distance) const {
    if (!fog) {
        return 0.0f;
    }
    if (fogEnd <= fogStart) {
        return distance >= fogEnd ? 1.0f : 0.0f;
    }
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

} // namespace sky

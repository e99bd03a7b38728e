/*
 * Resets a draw list between frames; the vectors keep their capacity, and the lowered flags mark
 * camera and light as stale.
 */
#include "platform/render/draw_list.h"

namespace sky {

void DrawList::clear() {
    hasCamera = false;
    hasLight = false;
    materials.clear();
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadows.clear();
    shadowBatches.clear();
    sprites.clear();
    texts.clear();
    text.clear();
    particleRuns.clear();
    particles.clear();
    overlay.clear();
}

} // namespace sky

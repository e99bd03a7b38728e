/*
 * Empties the list for the next frame; the vectors keep their capacity, and the old camera view
 * stays behind hasCamera = false.
 */
#include "engine/render/draw_list.h"

namespace sky {

void DrawList::clear() {
    hasCamera = false;
    settings = nullptr;
    mainLight = nullptr;
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadows.clear();
    shadowBatches.clear();
    sprites.clear();
    labels.clear();
    particleSystems.clear();
    overlay.clear();
}

} // namespace sky

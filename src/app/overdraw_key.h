#pragma once

#include "platform/screenshot_folder.h"

namespace sky {
class RenderDevice;
class World;
} // namespace sky

namespace skylorn {

// F4 switches the window between the frame and its overdraw view (how many fragments each
// pixel took). SKYLORN_OVERDRAW=1 opens with the view on, so that a --screenshot run saves it.
class OverdrawKey {
public:
    static constexpr const char* kVariable = "SKYLORN_OVERDRAW";

    OverdrawKey(const sky::Environment& environment, sky::RenderDevice& device);

    // Once a frame, after the world's step: the next frame shows the switched view.
    void afterStep(sky::World& world);

private:
    sky::RenderDevice& m_device;
};

} // namespace skylorn

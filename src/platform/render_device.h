#pragma once

namespace sky {

// Draws the world's render scene to the window.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
};

} // namespace sky

#pragma once

#include <filesystem>

namespace sky {

class World;

// Draws the world's render scene to the window. The world calls render() once a frame,
// after the frame's updates and destruction; the device takes the draw list from
// world.render().buildDrawList(Camera::main(world)).
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual void render(World& world) = 0;
    // The last frame drawn, as PNG; false (and a logged reason) when it cannot be written.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    virtual int drawCallsLastFrame() const = 0;
    // The drawable size in pixels, which cameras convert screen points with.
    virtual int viewportWidth() const = 0;
    virtual int viewportHeight() const = 0;
};

} // namespace sky

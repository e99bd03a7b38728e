#pragma once

#include <filesystem>

namespace sky {

struct DrawList;

// Draws a frame's draw list to the window. The world calls render() once a frame, after the
// frame's updates, destruction and particle step, with the list it built for the main
// camera; the device sees nothing of the scene but that list.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual void render(const DrawList& list) = 0;
    // The last frame drawn, as PNG; false (and a logged reason) when it cannot be written.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    virtual int drawCallsLastFrame() const = 0;
    // The drawable size in pixels, which cameras convert screen points with.
    virtual int viewportWidth() const = 0;
    virtual int viewportHeight() const = 0;
    // The overdraw view: the frame drawn as how many fragments each pixel took, instead of
    // its picture, on screen and in screenshots. Off at the start.
    virtual void setOverdrawView(bool on) = 0;
    virtual bool overdrawView() const = 0;
};

} // namespace sky

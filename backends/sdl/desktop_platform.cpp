#include "sdl/desktop_platform.h"

#include "gl/gl_renderer.h"
#include "platform/platform.h"
#include "platform/render/render_settings.h"
#include "sdl/desktop_gl_surface.h"
#include "sdl/desktop_services.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_input_source.h"
#include "sdl/sdl_window.h"

namespace sky {

// Starts from the headless twins and replaces each one that has a desktop backend.
Platform makeDesktopPlatform(const PlatformOptions& options) {
    Platform platform = makeHeadlessPlatform(options);
    platform.keepsPictures = true; // the window draws them
    platform.startup.mark("launch");
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // Multisampling doubles the cost of every frame on software GL and slows the window's
    // first frame there past what a player waits for; the flat toy look hardly needs it.
    windowOptions.samples = 0;
    auto window = SdlWindow::open(windowOptions, &platform.startup);
    if (!window) {
        return {}; // no renderer: the caller says the window could not open
    }
    auto display = std::make_unique<SdlDisplay>(std::move(window));
    const RenderSettings look;
    display->showBlank(look.clearColour.r, look.clearColour.g, look.clearColour.b);
    platform.startup.mark("blank_frame");
    auto renderer = GlRenderer::create(desktopGlSurface(display->window()), &platform.startup);
    if (!renderer) {
        return {};
    }
    const glm::ivec2 size = display->window().size();
    const glm::ivec2 pixels = display->window().drawableSize();
    auto input = std::make_unique<SdlInputSource>(size.x, size.y);
    input->setWindowSize(size.x, size.y, pixels.x, pixels.y);
    display->connect(input.get(), renderer.get());
    platform.startup.mark("input");

    platform.display = std::move(display);
    platform.input = std::move(input);
    platform.renderer = std::move(renderer);
    addDesktopServices(platform, options);
    return platform;
}

} // namespace sky

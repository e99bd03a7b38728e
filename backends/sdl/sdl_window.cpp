/*
 * Opens the game's window through SDL with an OpenGL context on it, and answers for its size,
 * refresh rate, full screen and frame pacing. Opening starts the video subsystem, checks that the
 * driver draws on a screen, sets the context attributes, then makes the window and the context, in
 * that order. A step that fails undoes the earlier ones and gives null, so an SdlWindow exists
 * only with both handles in place. From then on the object holds one start of the video subsystem,
 * which its destructor gives back last.
 */
#include "sdl/sdl_window.h"

#include "core/log.h"
#include "platform/startup_phases.h"

#include "gl/gl_api.h"
#include <SDL.h>

#include <string>
#include <string_view>

namespace sky {

namespace {

// SDL keeps these attributes globally and reads them when a window and its context are made, so
// this runs before createWindow, and again before a second try. For samples, 4 asks for one
// multisample buffer of 4, while 1 or 0 asks for none.
void requestContext(int samples) {
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0, which a browser gives as WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// High DPI lets the drawable have more pixels than the window has screen units, which is why size
// and drawableSize can differ.
Uint32 windowFlags(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    return flags;
}

SDL_Window* createWindow(const WindowOptions& options) {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, windowFlags(options));
}

// Without a display SDL falls back to drawing off screen, where a player would wait for a
// window that never shows; that driver counts only when asked for by name.
bool onAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    // Any value in SDL_VIDEODRIVER counts as asking by name; it is not compared with the driver in
    // use. A null driver name passes as visible.
    return !invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, StartupPhases* phases) {
    // Alt-tab out of full screen should leave the game where it is, not minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL counts the starts of a subsystem, so each failure below gives back exactly the one taken
    // here.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    if (!onAScreen()) {
        logError("no display to open the window on");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (phases) {
        phases->mark("video");
    }
    requestContext(options.samples);
    SDL_Window* window = createWindow(options);
    // The second try clears the sample attributes first, since they would otherwise still apply.
    // With samples at 1 or less there is nothing to drop and the first failure is final.
    if (!window && options.samples > 1) {
        requestContext(0);
        window = createWindow(options);
    }
    if (!window) {
        logError(std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (phases) {
        phases->mark("window");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        logError(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, hence the plain new. From here the destructor does the cleanup
    // that the branches above do by hand.
    auto made = std::unique_ptr<SdlWindow>(new SdlWindow(window, context, options.fullscreen));
    // The swap interval applies to the current context, and SDL_GL_CreateContext has just made
    // this one current.
    made->setVsync(true);
    if (phases) {
        phases->mark("gl_context");
    }
    return made;
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, bool fullscreen)
    : m_window(window), m_context(context), m_fullscreen(fullscreen) {}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(m_window);
}

glm::ivec2 SdlWindow::size() const {
    glm::ivec2 s;
    SDL_GetWindowSize(m_window, &s.x, &s.y);
    return s;
}

glm::ivec2 SdlWindow::drawableSize() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(m_window, &s.x, &s.y);
    return s;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // The index is negative when SDL cannot tell the display; the mode is then not asked for, and
    // its unset fields are never read.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

glm::ivec2 SdlWindow::screenSize() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return size();
    }
    return {mode.w, mode.h};
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == m_fullscreen) {
        return;
    }
    // m_fullscreen follows only a change that worked, so after a failure the same call tries again
    // instead of returning early.
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
}

void SdlWindow::setVsync(bool vsync) {
#ifdef __EMSCRIPTEN__
    // The browser draws a frame at each of its refreshes, whatever the swap interval says.
    static_cast<void>(vsync);
#else
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive sync lets a late frame tear rather than wait a whole refresh.
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        // Where adaptive sync is not supported the call above fails, and plain sync waits for each
        // refresh.
        SDL_GL_SetSwapInterval(1);
    }
#endif
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(m_window);
}

} // namespace sky

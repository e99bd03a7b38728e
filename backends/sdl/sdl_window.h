#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace sky {

class StartupPhases;

struct WindowOptions {
    std::string title = "Skylorn";
    int width = 1280;
    int height = 720;
    bool fullscreen = false; // desktop full screen
    bool hidden = false;     // benchmarks draw without showing anything
    int samples = 4;         // multisampling; dropped when the driver refuses it
};

// The desktop window with its OpenGL 3.3 core context. Owns the SDL video subsystem for its
// lifetime.
class SdlWindow {
public:
    // Null, with the reason logged, when no display or no suitable GL is available.
    // `phases`, when given, learns how long the window and its context took.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options,
                                           StartupPhases* phases = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return m_window; }
    std::uint32_t id() const;
    glm::ivec2 size() const;         // in screen units
    glm::ivec2 drawableSize() const; // in pixels, what the viewport covers
    int refreshRate() const;         // Hz, 0 when unknown
    glm::ivec2 screenSize() const;   // the desktop the window is on, in pixels

    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);
    // Frame pacing: waits for the display's refresh when on.
    void setVsync(bool vsync);
    void swap();

private:
    SdlWindow(SDL_Window* window, void* context, bool fullscreen);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_fullscreen = false;
};

} // namespace sky

#pragma once

#include "platform/app_display.h"

#include <chrono>
#include <memory>
#include <vector>

namespace sky {

class GlRenderer;
class SdlInputSource;
class SdlWindow;

// The desktop display: the window, its event loop and the app around it. Every SDL event
// goes to the input source; window events also become app events and resize the renderer.
class SdlDisplay : public AppDisplay {
public:
    explicit SdlDisplay(std::unique_ptr<SdlWindow> window);
    ~SdlDisplay() override;

    SdlWindow& window() { return *m_window; }
    // Either may be null; both must outlive the display's next beginFrame.
    void connect(SdlInputSource* input, GlRenderer* renderer);
    // Fills the window with one colour at once, so it never stands empty or shows garbage
    // while the game loads its first scene.
    void showBlank(float red, float green, float blue);

    void beginFrame(float realDeltaTime) override;
    void present() override;
    std::span<const AppEvent> events() const override { return m_events; }
    bool hasFocus() const override { return m_focus; }
    bool closeRequested() const override { return m_closeRequested; }

    double realTime() const override;

    int refreshRate() const override;
    int targetFrameRate() const override { return m_targetFrameRate; }
    void setTargetFrameRate(int framesPerSecond) override;
    bool vsync() const override { return m_vsync; }
    void setVsync(bool on) override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;
    bool screenSleepAllowed() const override;
    void setScreenSleepAllowed(bool allowed) override;

    std::string appVersion() const override;
    LocalDate localDate() const override { return localDateNow(); }
    std::string systemLanguage() const override;
    bool touchScreen() const override;
    bool offersQuit() const override;
    bool openUrl(std::string_view url) override;

private:
    using Clock = std::chrono::steady_clock;
    // A minimised window swaps without waiting for the screen; this keeps the loop from
    // spinning a core for frames nobody sees.
    static constexpr int kMinimisedFrameRate = 20;

    void onWindowEvent(int event);
    void waitForNextFrame();
    int pacedFrameRate() const;

    std::unique_ptr<SdlWindow> m_window;
    SdlInputSource* m_input = nullptr;
    GlRenderer* m_renderer = nullptr;
    std::vector<AppEvent> m_events;
    bool m_focus = true;
    bool m_minimised = false;
    bool m_closeRequested = false;
    bool m_unpaced = false; // SKYLORN_UNPACED: as fast as it draws, for measuring frames
    int m_targetFrameRate = kUnlimitedFrameRate;
    bool m_vsync = true;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_nextFrame = m_start;
};

} // namespace sky

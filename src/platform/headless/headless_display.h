#pragma once

#include "platform/app_display.h"

#include <string>
#include <vector>

namespace sky {

// The display of a headless run. Its clock is the sum of the frame times the loop hands
// it, so a run is the same however fast the machine is. Tests set the date, the language
// and the refresh rate, and script focus changes and the close button; what the game asked
// of the display is kept for them to read.
class HeadlessDisplay : public AppDisplay {
public:
    HeadlessDisplay(); // today's local date, English, 60 Hz

    void beginFrame(float realDeltaTime) override;
    void present() override {}
    std::span<const AppEvent> events() const override { return m_frameEvents; }
    bool hasFocus() const override { return m_focus; }
    bool closeRequested() const override { return m_closeRequested; }

    double realTime() const override { return m_clock; }

    int refreshRate() const override;
    int targetFrameRate() const override { return m_targetFrameRate; }
    void setTargetFrameRate(int framesPerSecond) override;
    bool vsync() const override { return m_vsync; }
    void setVsync(bool on) override { m_vsync = on; }
    bool fullscreen() const override { return m_fullscreen; }
    void setFullscreen(bool on) override { m_fullscreen = on; }
    bool screenSleepAllowed() const override { return m_screenSleepAllowed; }
    void setScreenSleepAllowed(bool allowed) override { m_screenSleepAllowed = allowed; }

    std::string appVersion() const override;
    LocalDate localDate() const override { return m_date; }
    std::string systemLanguage() const override { return m_language; }
    bool touchScreen() const override { return m_touchScreen; }
    bool offersQuit() const override { return m_offersQuit; }
    bool openUrl(std::string_view url) override;

    // Scripting: seen from the next frame on.
    void setLocalDate(LocalDate date) { m_date = date; }
    void setSystemLanguage(std::string code) { m_language = std::move(code); }
    void setReportedRefreshRate(int hz) { m_reportedRefreshRate = hz; }
    void setTouchScreen(bool present) { m_touchScreen = present; }
    void setOffersQuit(bool offers) { m_offersQuit = offers; } // false: as a phone
    void loseFocus();
    void gainFocus();
    void pressClose();

    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

private:
    void queue(AppEvent event) { m_pending.push_back(event); }

    double m_clock = 0.0;
    std::vector<AppEvent> m_pending;
    std::vector<AppEvent> m_frameEvents;
    bool m_focus = true;
    bool m_focusAfterPending = true;
    bool m_closeRequested = false;
    int m_reportedRefreshRate = 60;
    int m_targetFrameRate = kUnlimitedFrameRate;
    bool m_vsync = true;
    bool m_fullscreen = false;
    bool m_screenSleepAllowed = true;
    LocalDate m_date;
    std::string m_language = "en";
    bool m_touchScreen = false;
    bool m_offersQuit = true;
    std::vector<std::string> m_openedUrls;
};

struct Platform;

// The display of a world made with the headless platform.
HeadlessDisplay& headlessDisplay(Platform& platform);

} // namespace sky

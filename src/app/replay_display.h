#pragma once

#include "platform/app_display.h"

#include <memory>
#include <vector>

namespace skylorn {

// The display a replayed round sees: the real one (a window, or the headless twin) for all it
// shows and counts, but the recorded round's focus changes and day, so that the viewer's
// own window losing focus does not pause the round and a daily round keeps its day.
class ReplayDisplay : public sky::AppDisplay {
public:
    ReplayDisplay(std::unique_ptr<sky::AppDisplay> real, sky::LocalDate day);

    std::unique_ptr<sky::AppDisplay> release() { return std::move(m_real); }
    sky::AppDisplay& real() { return *m_real; }
    void setFrameEvents(std::span<const sky::AppEvent> events);
    // Off while frames run ahead unseen: no real frame passes, and a window's events wait.
    void setPumping(bool on) { m_pumping = on; }

    void beginFrame(float realDeltaTime) override {
        if (m_pumping) {
            m_real->beginFrame(realDeltaTime);
        }
    }
    void present() override { m_real->present(); }
    std::span<const sky::AppEvent> events() const override { return m_events; }
    bool hasFocus() const override { return true; }
    bool closeRequested() const override { return m_real->closeRequested(); }
    double realTime() const override { return m_real->realTime(); }
    int refreshRate() const override { return m_real->refreshRate(); }
    int targetFrameRate() const override { return m_real->targetFrameRate(); }
    void setTargetFrameRate(int fps) override { m_real->setTargetFrameRate(fps); }
    bool vsync() const override { return m_real->vsync(); }
    void setVsync(bool on) override { m_real->setVsync(on); }
    bool fullscreen() const override { return m_real->fullscreen(); }
    void setFullscreen(bool on) override { m_real->setFullscreen(on); }
    bool screenSleepAllowed() const override { return m_real->screenSleepAllowed(); }
    void setScreenSleepAllowed(bool allowed) override { m_real->setScreenSleepAllowed(allowed); }
    std::string appVersion() const override { return m_real->appVersion(); }
    sky::LocalDate localDate() const override { return m_day; }
    std::string systemLanguage() const override { return m_real->systemLanguage(); }
    bool touchScreen() const override { return m_real->touchScreen(); }
    bool offersQuit() const override { return m_real->offersQuit(); }
    bool openUrl(std::string_view url) override { return m_real->openUrl(url); }

private:
    std::unique_ptr<sky::AppDisplay> m_real;
    sky::LocalDate m_day;
    std::vector<sky::AppEvent> m_events;
    bool m_pumping = true;
};

} // namespace skylorn

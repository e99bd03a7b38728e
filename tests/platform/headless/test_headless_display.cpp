/*
 * Tests the display that runs without a screen: its clock, its focus and close events, and the
 * settings the game leaves in it. The display belongs to the platform of the fixture's world, and
 * stepping that world moves the clock and turns queued requests into events. The event tests
 * therefore act on the display first and step a frame before they read the result.
 */
#include "platform/headless/headless_display.h"

#include "core/log.h"
#include "engine/scene/world.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sky::AppEvent;
using sky::HeadlessDisplay;

class HeadlessDisplayTest : public testing::Test {
protected:
    sky::World world{sky::makeHeadlessPlatform({})};
    HeadlessDisplay& display = sky::headlessDisplay(world.platform());

    // Returns a copy, since the display's own list lasts only until the next frame.
    std::vector<AppEvent> eventsOfNextFrame() {
        world.step(1.0f / 60.0f);
        return {display.events().begin(), display.events().end()};
    }
};

TEST_F(HeadlessDisplayTest, ItsClockIsTheSumOfTheFrameTimes) {
    world.step(0.25f);
    world.step(0.5f);
    EXPECT_DOUBLE_EQ(display.realTime(), 0.75);
    EXPECT_DOUBLE_EQ(world.realTime(), 0.75);
    world.setTimeScale(0.0f);
    world.step(1.0f);
    EXPECT_DOUBLE_EQ(world.realTime(), 1.75) << "real time ignores the time scale";
}

TEST_F(HeadlessDisplayTest, FocusChangesAreEventsOfTheNextFrameOnly) {
    display.loseFocus();
    display.loseFocus(); // already lost: no second event
    EXPECT_TRUE(display.hasFocus()) << "nothing changes before the frame";
    EXPECT_EQ(eventsOfNextFrame(), std::vector{AppEvent::FocusLost});
    EXPECT_FALSE(display.hasFocus());
    EXPECT_TRUE(eventsOfNextFrame().empty());
    // Focus is lost at this point and hasFocus stays false until the frame. Each call must be
    // judged against the change queued before it; judged against hasFocus, the loseFocus in the
    // middle would count as a repeat and vanish.
    display.gainFocus();
    display.loseFocus();
    display.gainFocus();
    EXPECT_EQ(eventsOfNextFrame(),
              (std::vector{AppEvent::FocusGained, AppEvent::FocusLost, AppEvent::FocusGained}));
    EXPECT_TRUE(display.hasFocus());
}

TEST_F(HeadlessDisplayTest, TheCloseButtonQuitsTheWorld) {
    // An ordinary frame comes first, to show that stepping alone doesn't ask the world to quit.
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(world.quitRequested());
    display.pressClose();
    EXPECT_EQ(eventsOfNextFrame(), std::vector{AppEvent::CloseRequested});
    EXPECT_TRUE(display.closeRequested());
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(HeadlessDisplayTest, ARefreshRateOfZeroCountsAsSixty) {
    EXPECT_EQ(display.refreshRate(), 60);
    display.setReportedRefreshRate(144);
    EXPECT_EQ(display.refreshRate(), 144);
    // Zero follows 144 to show that the fallback is 60 and not the last rate reported.
    display.setReportedRefreshRate(0);
    EXPECT_EQ(display.refreshRate(), 60);
}

TEST_F(HeadlessDisplayTest, KeepsWhatTheGameAskedOfTheScreen) {
    display.setTargetFrameRate(72);
    display.setFullscreen(true);
    display.setScreenSleepAllowed(false);
    display.setVsync(false);
    EXPECT_EQ(display.targetFrameRate(), 72);
    EXPECT_TRUE(display.fullscreen());
    EXPECT_FALSE(display.screenSleepAllowed());
    EXPECT_FALSE(display.vsync());
    display.setTargetFrameRate(0);
    EXPECT_EQ(display.targetFrameRate(), sky::AppDisplay::kUnlimitedFrameRate);
}

TEST_F(HeadlessDisplayTest, TestsSetTheDateAndTheLanguage) {
    EXPECT_EQ(display.systemLanguage(), "en");
    display.setLocalDate({2026, 3, 5});
    display.setSystemLanguage("pt");
    EXPECT_EQ(display.localDate(), (sky::LocalDate{2026, 3, 5}));
    EXPECT_EQ(display.systemLanguage(), "pt");
    EXPECT_FALSE(display.appVersion().empty());
}

TEST_F(HeadlessDisplayTest, OpensOnlyWebPages) {
    sky::setLogCapture(true);
    // Clearing keeps messages of earlier tests from satisfying the search for a warning below.
    sky::clearCapturedLog();
    EXPECT_TRUE(display.openUrl("https://example.org/privacy"));
    EXPECT_FALSE(display.openUrl("file:///etc/passwd"));
    // Only the accepted address is listed: a refused one leaves a warning and no entry.
    EXPECT_EQ(display.openedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_NE(sky::capturedLog().find("warning"), std::string_view::npos);
    sky::setLogCapture(false);
}

} // namespace

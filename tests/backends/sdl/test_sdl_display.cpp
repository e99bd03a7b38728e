/*
 * Runs the SDL display against a real window: a test queues SDL events or changes the window,
 * steps the world one frame, and compares what the display reports. The fixture builds a fresh 320
 * by 200 platform per test and hands it to the world, which owns the display the tests look at.
 * Tests that compare events first step one frame, so that what opening the window caused is gone
 * before they push their own.
 */
#include "sdl/sdl_display.h"

#include "engine/scene/world.h"
#include "platform/platform.h"
#include "platform/render_device.h"
#include "sdl/desktop_platform.h"
#include "sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sky::AppEvent;

// Opens real windows: the desktop_display test runs this suite under a virtual X server
// (which sets SKYLORN_WINDOW_TESTS); anywhere else it is skipped.
class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here and gtest then leaves out the test body, so no test runs with
        // a null world or display.
        if (!std::getenv("SKYLORN_WINDOW_TESTS") || !std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        sky::PlatformOptions options;
        options.width = 320;
        options.height = 200;
        sky::Platform platform = sky::makeDesktopPlatform(options);
        ASSERT_NE(platform.renderer, nullptr) << "the window did not open";
        world = std::make_unique<sky::World>(std::move(platform));
        // Borrowed from the world's platform, so it is valid as long as the world is. The cast
        // gives null if the platform came with another kind of display.
        display = dynamic_cast<sky::SdlDisplay*>(world->platform().display.get());
        ASSERT_NE(display, nullptr);
    }

    void pushWindowEvent(Uint8 what, Uint32 windowId) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = windowId;
        // SDL copies the event into its queue, where it waits for the next world step.
        SDL_PushEvent(&event);
    }

    std::vector<AppEvent> eventsOfNextFrame() {
        world->step(1.0f / 60.0f);
        // A copy, because the display's own list changes with the next frame.
        return {display->events().begin(), display->events().end()};
    }

    std::unique_ptr<sky::World> world;
    sky::SdlDisplay* display = nullptr;
};

TEST_F(SdlDisplayTest, FocusChangesOfItsWindowBecomeAppEvents) {
    eventsOfNextFrame(); // whatever the window manager said on opening
    const Uint32 id = display->window().id();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id + 1); // another window's
    EXPECT_TRUE(eventsOfNextFrame().empty());
    // The window may or may not have the focus here, so the test pushes the opposite of the
    // present state; repeating the present state would be no change to report.
    const bool focused = display->hasFocus();
    pushWindowEvent(focused ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED, id);
    EXPECT_EQ(eventsOfNextFrame(),
              std::vector{focused ? AppEvent::FocusLost : AppEvent::FocusGained});
    EXPECT_EQ(display->hasFocus(), !focused);
    EXPECT_TRUE(eventsOfNextFrame().empty()) << "an event lasts one frame";
}

// What a browser sends when its tab goes to the background: the round pauses as on focus loss.
TEST_F(SdlDisplayTest, AHiddenWindowHasLostTheFocus) {
    eventsOfNextFrame();
    const Uint32 id = display->window().id();
    // Hiding reports a loss only if there was a focus to lose.
    if (!display->hasFocus()) {
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id);
        eventsOfNextFrame();
    }
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN, id);
    EXPECT_EQ(eventsOfNextFrame(), std::vector{AppEvent::FocusLost});
    EXPECT_FALSE(display->hasFocus());
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN, id);
    EXPECT_TRUE(eventsOfNextFrame().empty()) << "lost once";
}

TEST_F(SdlDisplayTest, ClosingTheWindowQuits) {
    eventsOfNextFrame();
    EXPECT_FALSE(world->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(eventsOfNextFrame(), std::vector{AppEvent::CloseRequested});
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(SdlDisplayTest, ResizingTheWindowResizesTheViewport) {
    eventsOfNextFrame();
    SDL_SetWindowSize(display->window().handle(), 400, 240);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, display->window().id());
    eventsOfNextFrame();
    // Measured rather than assumed to be 400 by 240: drawable pixels can differ from the window's
    // size units.
    const glm::ivec2 pixels = display->window().drawableSize();
    ASSERT_NE(pixels, glm::ivec2(320, 200)) << "the window kept its size";
    EXPECT_EQ(world->platform().renderer->viewportWidth(), pixels.x);
    EXPECT_EQ(world->platform().renderer->viewportHeight(), pixels.y);
}

TEST_F(SdlDisplayTest, ReportsTheScreenAndTheApp) {
    EXPECT_GT(display->refreshRate(), 0);
    EXPECT_EQ(display->appVersion(), SKYLORN_VERSION);
    const sky::LocalDate today = display->localDate();
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    // A negative rate reads back as unlimited, not as -5.
    display->setTargetFrameRate(-5);
    EXPECT_EQ(display->targetFrameRate(), sky::AppDisplay::kUnlimitedFrameRate);
    display->setScreenSleepAllowed(false);
    EXPECT_FALSE(display->screenSleepAllowed());
    display->setScreenSleepAllowed(true);
    EXPECT_TRUE(display->screenSleepAllowed());
}

TEST_F(SdlDisplayTest, RefusesAddressesThatAreNotWebPages) {
    for (const char* url : {"file:///etc/passwd", "--help", "xterm"}) {
        EXPECT_FALSE(display->openUrl(url)) << url;
    }
}

// The system language comes from the locale variables.
TEST_F(SdlDisplayTest, TakesTheLanguageFromTheLocale) {
    struct Saved {
        const char* name;
        // Empty when the variable was unset, which differs from being set to an empty string.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    // The other three normally outrank LANG, so they must be out of the way.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        unsetenv(name);
    }
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(display->systemLanguage(), "fr");
    setenv("LANG", "C", 1);
    EXPECT_EQ(display->systemLanguage(), "en") << "no language named: English";
    // The environment belongs to the whole process, so later tests would see what is left here.
    for (const Saved& s : saved) {
        if (s.value) {
            setenv(s.name, s.value->c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}

} // namespace

#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace sky {

struct LocalDate {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31

    bool operator==(const LocalDate&) const = default;
};

// What happened to the app between two frames, in the order it happened.
enum class AppEvent {
    FocusLost,
    FocusGained,
    CloseRequested, // the window's close button, or the system asking the app to quit
};

// Pixels at each edge of the screen that the system keeps for itself (a notch, rounded
// corners, a gesture bar); none on a desktop window.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The window or screen the game runs on, and the app around it. Scene loading by name is
// the world's (World::loadScene).
class AppDisplay {
public:
    static constexpr int kAssumedRefreshRate = 60; // when the display reports none
    static constexpr int kUnlimitedFrameRate = -1;

    virtual ~AppDisplay() = default;

    // The frame loop calls this once at the start of every frame with the real time the
    // frame before took. It gathers what happened since, for events().
    virtual void beginFrame(float realDeltaTime) = 0;
    // Shows the frame just drawn and waits for the target frame rate, if one is set.
    virtual void present() = 0;
    virtual std::span<const AppEvent> events() const = 0; // this frame's
    virtual bool hasFocus() const = 0;
    virtual bool closeRequested() const = 0; // stays true once asked

    virtual double realTime() const = 0; // seconds since start, wall clock

    virtual int refreshRate() const = 0; // Hz, never 0
    virtual int targetFrameRate() const = 0;
    virtual void setTargetFrameRate(int framesPerSecond) = 0; // <= 0: as fast as allowed
    virtual bool vsync() const = 0;
    virtual void setVsync(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual ScreenInsets safeInsets() const { return {}; }
    virtual bool screenSleepAllowed() const = 0;
    virtual void setScreenSleepAllowed(bool allowed) = 0;

    virtual std::string appVersion() const = 0;
    virtual LocalDate localDate() const = 0;
    // Lower-case ISO 639-1 code ("en", "pt", "fr"); "en" when the system names none.
    virtual std::string systemLanguage() const = 0;
    // Whether the device has a touch screen to steer with.
    virtual bool touchScreen() const = 0;
    // Whether the game offers its own way to quit: a desktop program does, while a phone app
    // or a browser page is left the system's way.
    virtual bool offersQuit() const = 0;

    // In the system browser. Only http and https addresses and local HTML pages
    // (isLocalPage) are opened; anything else is refused with a warning, so a bad setting
    // can never run a program. False when refused or when the system could not open it.
    virtual bool openUrl(std::string_view url) = 0;
};

// Today in the system's time zone.
LocalDate localDateNow();
// An http or https address with a host and without spaces or control characters.
bool isWebAddress(std::string_view url);
// A file:// address, as fileUrl writes it, of an HTML page (.html) that is a file here; no
// host, query or fragment, and no "." or ".." steps.
bool isLocalPage(std::string_view url);
// What openUrl opens: a web address or a local page.
bool isOpenableAddress(std::string_view url);
// The file:// address of an absolute path, every byte but letters, digits, "-._~" and "/"
// percent-encoded.
std::string fileUrl(const std::filesystem::path& file);
// The language part of a locale name ("pt_BR.UTF-8" -> "pt"), lower case; empty when it
// does not start with two or three letters.
std::string languageCode(std::string_view locale);

} // namespace sky

/*
 * Runs the app's side of an SDL window: pumps events, tracks focus and close requests, paces
 * frames and answers questions about the system. beginFrame drains SDL's queue and passes each
 * event to the input source before acting on it, so held input is already let go when a loss of
 * focus is noted. present swaps and then sleeps until the next deadline, at a rate that depends on
 * the target, the minimised state and the unpaced switch. The input source and renderer are
 * borrowed, and skipped while null.
 */
#include "sdl/sdl_display.h"

#include "core/log.h"
#include "gl/gl_renderer.h"
#include "sdl/sdl_input_source.h"
#include "sdl/sdl_window.h"

#include "gl/gl_api.h"
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace sky {

namespace {

std::string firstPreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        return {};
    }
    // One SDL_free releases the whole locale list, strings included, so the code is first taken
    // out as a string of its own.
    std::string code = locales[0].language ? languageCode(locales[0].language) : std::string();
    SDL_free(locales);
    return code;
}

} // namespace

SdlDisplay::SdlDisplay(std::unique_ptr<SdlWindow> window)
    : m_window(std::move(window)), m_unpaced(std::getenv("SKYLORN_UNPACED") != nullptr) {
    m_events.reserve(8);
    if (m_unpaced) {
        // Goes through setVsync so that m_vsync, which starts true, agrees with the window.
        setVsync(false);
    }
}

SdlDisplay::~SdlDisplay() = default;

void SdlDisplay::connect(SdlInputSource* input, GlRenderer* renderer) {
    m_input = input;
    m_renderer = renderer;
}

void SdlDisplay::showBlank(float red, float green, float blue) {
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_window->swap();
}

void SdlDisplay::beginFrame(float) {
    // The list is rebuilt here, so a span from events() holds only until the next beginFrame.
    m_events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (m_input) {
            m_input->handleEvent(event);
        }
        if (event.type == SDL_QUIT) {
            m_closeRequested = true;
            m_events.push_back(AppEvent::CloseRequested);
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == m_window->id()) {
            onWindowEvent(event.window.event);
        }
    }
}

void SdlDisplay::onWindowEvent(int event) {
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!m_focus) {
            m_focus = true;
            m_events.push_back(AppEvent::FocusGained);
        }
        break;
    // A browser tab put in the background is hidden without always losing the focus first;
    // a hidden window is not played either way.
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The m_focus checks drop repeats: hidden followed by focus lost gives a single FocusLost.
        if (m_focus) {
            m_focus = false;
            m_events.push_back(AppEvent::FocusLost);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_minimised = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (m_renderer) {
            m_renderer->resized(m_window->drawableSize());
        }
        break;
    default:
        break;
    }
}

void SdlDisplay::present() {
    m_window->swap();
    waitForNextFrame();
}

// Deadlines advance by whole frame periods so the average rate holds; after a long stall
// the schedule restarts rather than racing to catch up.
void SdlDisplay::waitForNextFrame() {
    // A browser calls each frame at its refresh; a wait there would only block it.
#ifndef __EMSCRIPTEN__
    const int rate = pacedFrameRate();
    if (rate <= 0) {
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / double(rate)));
    const Clock::time_point now = Clock::now();
    // At 50 frames a second the period is 20 ms. With a deadline of 100 ms and the time at 105,
    // the next deadline is 120 and the thread sleeps 15 ms. With the time at 150, 120 lies more
    // than a period back, so the schedule restarts at 150 without a sleep.
    m_nextFrame += period;
    if (m_nextFrame < now - period) {
        m_nextFrame = now;
        return;
    }
    std::this_thread::sleep_until(m_nextFrame);
#endif
}

int SdlDisplay::pacedFrameRate() const {
    if (m_unpaced) {
        return 0;
    }
    if (!m_minimised) {
        return m_targetFrameRate;
    }
    // While minimised, a target of 60 drops to 20, a target of 10 stays 10, and a target of zero
    // or below gives 20.
    return m_targetFrameRate > 0 ? std::min(m_targetFrameRate, kMinimisedFrameRate)
                                 : kMinimisedFrameRate;
}

double SdlDisplay::realTime() const {
    return std::chrono::duration<double>(Clock::now() - m_start).count();
}

int SdlDisplay::refreshRate() const {
    const int reported = m_window->refreshRate();
    return reported > 0 ? reported : kAssumedRefreshRate;
}

void SdlDisplay::setTargetFrameRate(int framesPerSecond) {
    m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kUnlimitedFrameRate;
    // The schedule restarts from now, so the new period is not added to a deadline left from the
    // old rate.
    m_nextFrame = Clock::now();
}

void SdlDisplay::setVsync(bool on) {
    // While unpaced, a request for vsync becomes off, and vsync() reports it as off.
    on = on && !m_unpaced;
    m_window->setVsync(on);
    m_vsync = on;
}

bool SdlDisplay::fullscreen() const {
    return m_window->fullscreen();
}

void SdlDisplay::setFullscreen(bool on) {
    m_window->setFullscreen(on);
}

bool SdlDisplay::screenSleepAllowed() const {
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void SdlDisplay::setScreenSleepAllowed(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

std::string SdlDisplay::appVersion() const {
    return SKYLORN_VERSION;
}

bool SdlDisplay::offersQuit() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

bool SdlDisplay::touchScreen() const {
#ifdef __EMSCRIPTEN__
    // SDL learns of a browser's touch screen only at its first touch; the page knows at once.
    return EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
#else
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // A trackpad is a touch device to SDL too, but an indirect one, and does not make a touch
        // screen.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) {
            return true;
        }
    }
    return false;
#endif
}

std::string SdlDisplay::systemLanguage() const {
    const std::string code = firstPreferredLanguage();
    return code.empty() ? "en" : code;
}

bool SdlDisplay::openUrl(std::string_view url) {
    if (!isOpenableAddress(url)) {
        logWarning("not opening \"" + std::string(url) +
                   "\": only http and https addresses and local HTML pages open");
        return false;
    }
    // SDL wants a null-terminated string, which a string_view need not be.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        logWarning("cannot open " + std::string(url) + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace sky

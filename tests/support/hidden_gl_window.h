#pragma once

#include "sdl/sdl_window.h"

#include <cstdlib>
#include <memory>

namespace skytest {

// Tests that need a GL context run under the virtual X server of the desktop_display test,
// which sets SKYLORN_WINDOW_TESTS; anywhere else they are skipped.
inline bool WindowTestsRun() {
    return std::getenv("SKYLORN_WINDOW_TESTS") && std::getenv("DISPLAY");
}

// A hidden window without multisampling, whose context the test draws in.
inline std::unique_ptr<sky::SdlWindow> OpenHiddenGlWindow(int width = 64, int height = 64) {
    sky::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.samples = 0;
    return sky::SdlWindow::open(options);
}

} // namespace skytest

#pragma once

namespace sky {

struct Platform;
struct PlatformOptions;

// Fills the desktop platform's sound (our mixer on SDL's audio, opened on its own thread; silent
// twins with one warning when there is no audio device), its game-services client and its content
// folder. The window, renderer, input, display and store are the caller's.
void addDesktopServices(Platform& platform, const PlatformOptions& options);

} // namespace sky

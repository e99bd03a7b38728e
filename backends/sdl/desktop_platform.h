#pragma once

namespace sky {

struct Platform;
struct PlatformOptions;

// The window, GL renderer, input and sound of a desktop, over the headless twins for what it
// lacks. The player's store is the caller's to open. Empty (no renderer) when the window
// cannot open.
Platform makeDesktopPlatform(const PlatformOptions& options);

} // namespace sky

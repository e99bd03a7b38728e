#pragma once

#include "gl/gl_surface.h"

#include <filesystem>
#include <optional>

namespace sky {

class SdlWindow;

// The folder the game keeps what it can rebuild in: $XDG_CACHE_HOME/skylorn, else
// ~/.cache/skylorn. Empty when neither variable says where home is.
std::optional<std::filesystem::path> defaultCacheDir();

// Where the browser build's page puts the labels' font in its file system.
inline constexpr const char* kWebFontFile = "/fonts/DejaVuSans-Bold.ttf";

// What the renderer needs of a desktop window whose context is current.
GlSurface desktopGlSurface(const SdlWindow& window);

} // namespace sky

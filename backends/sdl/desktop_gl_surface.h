#pragma once

#include "gl/gl_surface.h"

#include <filesystem>
#include <optional>

namespace sky {

class SdlWindow;

// The folder the game keeps what it can rebuild in: $XDG_CACHE_HOME/skylorn, else
// ~/.cache/skylorn. Empty when neither variable says where home is.
std::optional<std::filesystem::path> defaultCacheDir();

// What the renderer needs of a desktop window whose context is current.
GlSurface desktopGlSurface(const SdlWindow& window);

} // namespace sky

#include "sdl/desktop_gl_surface.h"

#include "sdl/sdl_window.h"

#include <cstdlib>

namespace sky {

namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value != '/') {
        return std::nullopt; // the XDG rules ignore relative paths
    }
    return std::filesystem::path(value);
}

} // namespace

std::optional<std::filesystem::path> defaultCacheDir() {
    if (auto xdg = absoluteFromEnvironment("XDG_CACHE_HOME")) {
        return *xdg / "skylorn";
    }
    if (auto home = absoluteFromEnvironment("HOME")) {
        return *home / ".cache" / "skylorn";
    }
    return std::nullopt;
}

GlSurface desktopGlSurface(const SdlWindow& window) {
#ifdef __EMSCRIPTEN__
    // The page packs the font with the content; WebGL keeps no programs to cache.
    return {window.drawableSize(), std::nullopt, std::filesystem::path(kWebFontFile)};
#else
    return {window.drawableSize(), defaultCacheDir(), std::nullopt};
#endif
}

} // namespace sky

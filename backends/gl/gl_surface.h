#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>

namespace sky {

// What the renderer needs from whoever made its GL context current, as plain values, so that a
// desktop window and a browser canvas hand over the same thing. Making the context, presenting
// the frame and resolving GL functions stay with them.
struct GlSurface {
    glm::ivec2 drawableSize{0, 0}; // in pixels, what the viewport covers
    // Where linked programs are kept between runs; without one every start compiles them.
    std::optional<std::filesystem::path> programCacheFolder;
    // The labels' font where the system has no font catalogue to ask (a browser); else the
    // catalogue's match.
    std::optional<std::filesystem::path> fontFile;
};

} // namespace sky

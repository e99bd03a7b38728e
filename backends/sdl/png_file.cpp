/*
 * Refuses empty sizes and spans too short for the picture, then has stb_image_write, compiled into
 * this source with static functions, write the tightly packed rows.
 */
#include "sdl/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sky {

bool writePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgb) {
    if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3) {
        return false;
    }
    return stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

} // namespace sky

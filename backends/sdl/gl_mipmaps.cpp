/*
 * Uploads a picture with its mipmap levels to the texture bound to GL_TEXTURE_2D, in the current
 * GL context. GL_RGBA8 pictures with equal power-of-two sides are halved on the CPU, each level
 * from the one before it, so rounding carries down the chain. Other pictures go through
 * glGenerateMipmap after level 0.
 */
#include "sdl/gl_mipmaps.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace sky {

namespace {

bool squarePowerOfTwo(int width, int height) {
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8.
    return width == height && width > 0 && (width & (width - 1)) == 0;
}

// Rounded half up, as 8-bit filtering rounds.
int mean(int a, int b) {
    return (a + b + 1) >> 1;
}

} // namespace

std::vector<std::uint8_t> halvedRgba(const std::uint8_t* rgba, int width, int height) {
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const auto stride = std::size_t(width) * 4;
    std::vector<std::uint8_t> half(std::size_t(halfWidth) * std::size_t(halfHeight) * 4);
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* top = rgba + std::size_t(2 * y) * stride;
        const std::uint8_t* bottom = top + stride;
        for (int x = 0; x < halfWidth; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                const std::size_t left = std::size_t(2 * x) * 4 + c;
                // Values 10 and 11 over 12 and 12 give row means 11 and 12, and then 12.
                const int upper = mean(top[left], top[left + 4]);
                const int lower = mean(bottom[left], bottom[left + 4]);
                half[(std::size_t(y) * std::size_t(halfWidth) + std::size_t(x)) * 4 + c] =
                    std::uint8_t(mean(upper, lower));
            }
        }
    }
    return half;
}

void uploadMipmapped(int width, int height, const std::uint8_t* rgba, int internalFormat) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    if (internalFormat != GL_RGBA8 || !squarePowerOfTwo(width, height)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    std::vector<std::uint8_t> level(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    // A side of 4 adds level 1 at 2x2 and level 2 at 1x1; a side of 1 adds none.
    for (int index = 1, side = width; side > 1; ++index) {
        level = halvedRgba(level.data(), side, side);
        side /= 2;
        glTexImage2D(GL_TEXTURE_2D, index, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

} // namespace sky

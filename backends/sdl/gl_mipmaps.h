#pragma once

#include <cstdint>
#include <vector>

namespace sky {

// The next mipmap level of a linear RGBA8 picture with even sides, channel by channel: each
// texel is what a bilinear sample at the centre of its 2x2 block gives in 8 bits, the mean of
// each row's pair and then of the two rows, each rounded half up.
std::vector<std::uint8_t> halvedRgba(const std::uint8_t* rgba, int width, int height);

// Uploads an RGBA8 picture with its full mipmap chain to the bound 2D texture. Linear pictures
// with square power-of-two sides get their levels made here: a software GL's own generation
// compiles a shader for it, tens of milliseconds at start-up, to make the same texels. Other
// sides, and sRGB colours, whose decoding each driver rounds its own way, are left to the
// driver.
void uploadMipmapped(int width, int height, const std::uint8_t* rgba, int internalFormat);

} // namespace sky

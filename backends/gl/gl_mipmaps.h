#pragma once

#include <cstdint>
#include <vector>

namespace sky {

class GlShader;

// Makes the mipmap levels of sRGB textures by drawing each level from the one above with
// the sampler's own bilinear filter, as the driver's generation does, but through one of our
// programs, whose compiled form the driver keeps between runs. Leaves the GL state as found.
class GlMipmapPass {
public:
    explicit GlMipmapPass(const GlShader& shader);
    ~GlMipmapPass();
    GlMipmapPass(const GlMipmapPass&) = delete;
    GlMipmapPass& operator=(const GlMipmapPass&) = delete;

    // Levels 1.. of the 2D texture, whose level 0 (sides powers of two) is set.
    void generate(unsigned texture, int width, int height) const;

private:
    const GlShader& m_shader;
    unsigned m_vertexArray = 0;
    unsigned m_framebuffer = 0;
};

// The next mipmap level of a linear RGBA8 picture with sides powers of two, channel by
// channel: each texel is what a bilinear sample at the centre of its 2x2 block gives in 8
// bits, the mean of each row's pair and then of the two rows, each rounded half up. A side of
// one texel stays one, its block a pair.
std::vector<std::uint8_t> halvedRgba(const std::uint8_t* rgba, int width, int height);

// Uploads an RGBA8 picture with its full mipmap chain to the bound 2D texture. A software GL's
// own generation compiles a blit shader at its first use for each format, tens of
// milliseconds at start-up, so pictures whose sides are powers of two avoid it and get the
// same texels: linear ones have their levels made here, sRGB ones by `pass` when there is
// one. Other sides are left to the driver.
void uploadMipmapped(int width, int height, const std::uint8_t* rgba, int internalFormat,
                     const GlMipmapPass* pass = nullptr);

} // namespace sky

/*
 * Decodes a PNG or takes generated pixels and hands out a shared, read-only texture. Both ways
 * check their input first, then go through the private constructor and setPixels, which stores the
 * image and looks for flat normals. Bad input ends in contentError, which does not return, so a
 * texture that reaches a caller has its size and its flat-normal answer set. The pixels alone may
 * be absent, when a file was loaded without keeping them.
 */
#include "platform/render/texture.h"

#include "core/log.h"
#include "platform/content_file.h"

#include <atomic>
#include <optional>
#include <string>

// Required for: PNG decoding. Static so it cannot clash with another unit that builds it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Past any texture the game draws, and small enough that a made-up size cannot take the
// machine's memory.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sky {

namespace {

// Counts from 1, so no texture gets id 0; the atomic keeps ids distinct when several threads make
// textures.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

Texture::Texture(std::string name, std::filesystem::path file, TextureWrap wrap,
                 TextureFilter filter)
    : m_id(nextTextureId()), m_name(std::move(name)), m_file(std::move(file)), m_wrap(wrap),
      m_filter(filter) {}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_flatNormals = true;
    // Stops at the first texel whose RGB is not (128, 128, 255); alpha plays no part.
    for (std::size_t i = 0; i + 3 < m_pixels.size() && m_flatNormals; i += 4) {
        m_flatNormals = m_pixels[i] == 128 && m_pixels[i + 1] == 128 && m_pixels[i + 2] == 255;
    }
}

std::shared_ptr<const Texture> Texture::fromFile(const std::filesystem::path& file,
                                                 TextureWrap wrap, bool keepPixels) {
    if (const std::optional<std::string_view> problem = contentFileProblem(file)) {
        contentError("texture \"" + file.string() + "\" " + std::string(*problem));
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is width ×
    // height × 4 bytes; `channels` gets the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        contentError("texture \"" + file.string() + "\" cannot be read: " + stbi_failure_reason());
    }
    auto texture = std::shared_ptr<Texture>(
        new Texture(file.filename().string(), file, wrap, TextureFilter::Linear));
    texture->setPixels(width, height, {data, data + std::size_t(width) * std::size_t(height) * 4});
    // The vector handed to setPixels is a copy, so the decoder's buffer can go now.
    stbi_image_free(data);
    // Has to follow setPixels, whose scan needs the pixels. The swap gives the memory back, 16 MiB
    // for a 2048 × 2048 image, where clear() would keep the capacity.
    if (!keepPixels) {
        std::vector<std::uint8_t>().swap(texture->m_pixels);
    }
    return texture;
}

std::shared_ptr<const Texture> Texture::fromPixels(std::string name, int width, int height,
                                                   std::vector<std::uint8_t> rgba, TextureWrap wrap,
                                                   TextureFilter filter) {
    // The signs are tested first because a negative int would become a huge size_t. A 2 × 3
    // texture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) {
        contentError("texture \"" + name + "\" has pixels that do not match its size");
    }
    auto texture = std::shared_ptr<Texture>(new Texture(std::move(name), {}, wrap, filter));
    texture->setPixels(width, height, std::move(rgba));
    return texture;
}

std::shared_ptr<const Texture> Texture::white() {
    // Built on the first call and shared from then on, so every caller gets the same id.
    static const std::shared_ptr<const Texture> white = fromPixels(
        "white", 1, 1, {255, 255, 255, 255}, TextureWrap::Repeat, TextureFilter::Nearest);
    return white;
}

} // namespace sky

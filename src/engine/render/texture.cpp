/*
 * Makes textures from PNG files or from pixels in memory, each with its own id. A file is only
 * checked for existence at first; the first request for its width, height or pixels decodes it,
 * and the result is kept. Textures made from pixels start out marked as loaded, so they never
 * reach the decoder.
 */
#include "engine/render/texture.h"

#include "core/log.h"

#include <atomic>

// Required for: PNG decoding. Static so it cannot clash with another unit that builds it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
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

std::uint64_t nextTextureId() {
    // Atomic, so textures made on different threads still get different ids; counting starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

Texture::Texture(std::string name, std::filesystem::path file, TextureWrap wrap,
                 TextureFilter filter)
    : m_id(nextTextureId()), m_name(std::move(name)), m_file(std::move(file)), m_wrap(wrap),
      m_filter(filter) {}

std::shared_ptr<const Texture> Texture::fromFile(const std::filesystem::path& file,
                                                 TextureWrap wrap) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        contentError("texture \"" + file.string() + "\" does not exist");
    }
    return std::shared_ptr<const Texture>(
        new Texture(file.filename().string(), file, wrap, TextureFilter::Linear));
}

std::shared_ptr<const Texture> Texture::fromPixels(std::string name, int width, int height,
                                                   std::vector<std::uint8_t> rgba, TextureWrap wrap,
                                                   TextureFilter filter) {
    // The signs are tested first, as a negative width would turn huge in std::size_t. Four bytes a
    // pixel: 2×2 needs exactly 16.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) {
        contentError("texture \"" + name + "\" has pixels that do not match its size");
    }
    auto texture = std::shared_ptr<Texture>(new Texture(std::move(name), {}, wrap, filter));
    texture->m_width = width;
    texture->m_height = height;
    texture->m_pixels = std::move(rgba);
    texture->m_loaded = true;
    return texture;
}

std::shared_ptr<const Texture> Texture::white() {
    // Built on the first call and shared by all later ones.
    static const std::shared_ptr<const Texture> white = fromPixels(
        "white", 1, 1, {255, 255, 255, 255}, TextureWrap::Repeat, TextureFilter::Nearest);
    return white;
}

void Texture::load() const {
    if (m_loaded) {
        return;
    }
    // Set before decoding, so a file that fails is not tried again.
    m_loaded = true;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; `channels` only receives
    // the file's own count.
    stbi_uc* data = stbi_load(m_file.string().c_str(), &m_width, &m_height, &channels, 4);
    if (!data) {
        contentError("texture \"" + m_file.string() +
                     "\" cannot be read: " + stbi_failure_reason());
    }
    // The decoder owns its buffer, so the pixels are copied out before it is freed.
    m_pixels.assign(data, data + std::size_t(m_width) * m_height * 4);
    stbi_image_free(data);
}

int Texture::width() const {
    load();
    return m_width;
}

int Texture::height() const {
    load();
    return m_height;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    load();
    return m_pixels;
}

} // namespace sky

/*
 * Maps a texture and its use to a GL texture, uploading it on the first request. Entries sit in a
 * vector so that the sweep can walk them by index, while m_indexOf finds them by key; the two must
 * change together. Each get stamps its entry with the current frame, and collect advances that
 * frame and removes entries whose stamp is too old.
 */
#include "gl/gl_texture_cache.h"

#include "gl/gl_mipmaps.h"
#include "gl/gl_stale_sweep.h"
#include "platform/render/texture.h"

#include "gl/gl_api.h"

#include <array>
#include <cstring>
#include <vector>

namespace sky {

namespace {

// The lowest bit tells the uses apart, so one texture can have two uploads: id 5 gives key 10 for
// colour and 11 for data.
std::uint64_t keyOf(const Texture& texture, TextureUse use) {
    return (texture.id() << 1) | (use == TextureUse::Data ? 1u : 0u);
}

// Leaves the new texture bound to the active texture unit.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba, TextureUse use,
                   TextureWrap wrap, TextureFilter filter, const GlMipmapPass* mipmaps = nullptr) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    uploadMipmapped(width, height, rgba, use == TextureUse::Colour ? GL_SRGB8_ALPHA8 : GL_RGBA8,
                    mipmaps);
    const bool nearest = filter == TextureFilter::Nearest;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    return name;
}

// GL reads the first row as v = 0, the bottom of the picture.
std::vector<std::uint8_t> bottomRowFirst(const Texture& texture) {
    const auto rowBytes = std::size_t(texture.width()) * 4;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    std::vector<std::uint8_t> flipped(pixels.size());
    // A texture of zero width has no rows, and the check avoids dividing by zero.
    const std::size_t rows = rowBytes ? pixels.size() / rowBytes : 0;
    for (std::size_t row = 0; row < rows; ++row) {
        std::memcpy(flipped.data() + row * rowBytes, pixels.data() + (rows - 1 - row) * rowBytes,
                    rowBytes);
    }
    return flipped;
}

GLuint onePixel(std::array<std::uint8_t, 4> rgba, TextureUse use) {
    return makeTexture(1, 1, rgba.data(), use, TextureWrap::Repeat, TextureFilter::Nearest);
}

} // namespace

GlTextureCache::GlTextureCache(const GlMipmapPass* mipmaps)
    : m_mipmaps(mipmaps), m_white(onePixel({255, 255, 255, 255}, TextureUse::Colour)),
      m_flatNormal(onePixel({128, 128, 255, 255}, TextureUse::Data)) {}

GlTextureCache::~GlTextureCache() {
    for (const Entry& entry : m_entries) {
        glDeleteTextures(1, &entry.name);
    }
    glDeleteTextures(1, &m_white);
    glDeleteTextures(1, &m_flatNormal);
}

// A hit binds nothing, but a miss leaves the new upload bound, so callers have to bind the
// returned name themselves.
unsigned GlTextureCache::get(const Texture* texture, TextureUse use) {
    if (!texture) {
        return use == TextureUse::Colour ? m_white : m_flatNormal;
    }
    const std::uint64_t key = keyOf(*texture, use);
    if (const auto found = m_indexOf.find(key); found != m_indexOf.end()) {
        Entry& entry = m_entries[found->second];
        entry.lastUsed = m_frame;
        return entry.name;
    }
    const std::vector<std::uint8_t> rows = bottomRowFirst(*texture);
    const GLuint name = makeTexture(texture->width(), texture->height(), rows.data(), use,
                                    texture->wrap(), texture->filter(), m_mipmaps);
    // Taken before the push, the size is the index the new entry is about to get.
    m_indexOf.emplace(key, m_entries.size());
    m_entries.push_back({key, m_frame, name});
    return name;
}

// Fills the gap with the last entry instead of shifting the rest: removing index 1 of 5 moves
// entry 4 into slot 1 and corrects its index.
void GlTextureCache::remove(std::size_t index) {
    glDeleteTextures(1, &m_entries[index].name);
    m_indexOf.erase(m_entries[index].key);
    // Skipped for the last entry, whose key was just erased and would otherwise be put back into
    // the map.
    if (index + 1 != m_entries.size()) {
        m_entries[index] = std::move(m_entries.back());
        m_indexOf[m_entries[index].key] = index;
    }
    m_entries.pop_back();
}

void GlTextureCache::collect() {
    ++m_frame;
    // Looks at 4 entries a call, so 400 entries take about 100 frames to go round. An entry last
    // used in frame 100 can go from frame 1901 on.
    sweepStale(m_entries, m_collectCursor, m_frame, 4, kKeepFrames,
               [this](std::size_t index) { remove(index); });
}

} // namespace sky

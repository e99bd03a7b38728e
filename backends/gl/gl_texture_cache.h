#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sky {

class GlMipmapPass;
class Texture;

// What a texture holds decides how the GPU reads it: colours are stored in sRGB and read
// back as linear light, normal maps are read as they are.
enum class TextureUse { Colour, Data };

// Uploads each texture once per use, with mipmaps, on first draw; frees the uploads of
// textures that have not been drawn for a while.
class GlTextureCache {
public:
    // Without a pass the driver makes the sRGB textures' mipmaps.
    explicit GlTextureCache(const GlMipmapPass* mipmaps = nullptr);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    static constexpr std::uint64_t kKeepFrames = 1800;

    // No texture reads as white for colours and as a flat normal map for data.
    unsigned get(const Texture* texture, TextureUse use);
    unsigned white() const { return m_white; }
    unsigned flatNormal() const { return m_flatNormal; } // a normal map that bends nothing
    // Once a frame: drops a few uploads not drawn for kKeepFrames frames.
    void collect();

private:
    struct Entry {
        std::uint64_t key = 0;
        std::uint64_t lastUsed = 0; // frame
        unsigned name = 0;
    };

    void remove(std::size_t index);

    std::vector<Entry> m_entries;
    std::unordered_map<std::uint64_t, std::size_t> m_indexOf; // texture id and use to entry
    const GlMipmapPass* m_mipmaps = nullptr;
    std::size_t m_collectCursor = 0;
    std::uint64_t m_frame = 0;
    unsigned m_white = 0;
    unsigned m_flatNormal = 0;
};

} // namespace sky

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sky {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

// An RGBA8 image, from a PNG asset or from generated pixels. A file is decoded as it is
// loaded, so a broken one stops the game at start-up rather than at its first draw. Rows
// run from the top of the image down; the device flips if it needs to.
class Texture {
public:
    // A missing or undecodable file, or one over 8192 pixels a side, is a content error.
    // Without `keepPixels` the file is decoded all the same, to check it, but only its size
    // and whether its normals are flat are kept: for a run that never draws it.
    static std::shared_ptr<const Texture> fromFile(const std::filesystem::path& file,
                                                   TextureWrap wrap = TextureWrap::Repeat,
                                                   bool keepPixels = true);
    static std::shared_ptr<const Texture> fromPixels(std::string name, int width, int height,
                                                     std::vector<std::uint8_t> rgba,
                                                     TextureWrap wrap = TextureWrap::Repeat,
                                                     TextureFilter filter = TextureFilter::Linear);
    // One colour, 1 × 1: the stand-in for "no texture" in shaders that sample one.
    static std::shared_ptr<const Texture> white();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::uint64_t id() const { return m_id; }
    const std::string& name() const { return m_name; }           // the file name or the given name
    const std::filesystem::path& file() const { return m_file; } // empty when generated
    TextureWrap wrap() const { return m_wrap; }
    TextureFilter filter() const { return m_filter; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // width × height × 4, or none when read without them
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Every texel is the straight-up normal (128, 128, 255): as a normal map it bends nothing
    // visibly, and shading can leave it out.
    bool flatNormals() const { return m_flatNormals; }

private:
    Texture(std::string name, std::filesystem::path file, TextureWrap wrap, TextureFilter filter);
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);

    std::uint64_t m_id;
    std::string m_name;
    std::filesystem::path m_file;
    TextureWrap m_wrap;
    TextureFilter m_filter;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    bool m_flatNormals = false;
};

} // namespace sky

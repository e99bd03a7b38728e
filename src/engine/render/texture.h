#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sky {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

// An RGBA8 image, from a PNG asset or from generated pixels. A file is read only when its
// pixels are first asked for, so the headless runtime never decodes images. Rows run from
// the top of the image down; the device flips if it needs to.
class Texture {
public:
    // A missing file is a content error at once; an undecodable one when it is first read.
    static std::shared_ptr<const Texture> fromFile(const std::filesystem::path& file,
                                                   TextureWrap wrap = TextureWrap::Repeat);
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

    // These decode a file on first use.
    int width() const;
    int height() const;
    const std::vector<std::uint8_t>& pixels() const; // width × height × 4 bytes

private:
    Texture(std::string name, std::filesystem::path file, TextureWrap wrap, TextureFilter filter);
    void load() const;

    std::uint64_t m_id;
    std::string m_name;
    std::filesystem::path m_file;
    TextureWrap m_wrap;
    TextureFilter m_filter;
    mutable bool m_loaded = false;
    mutable int m_width = 0;
    mutable int m_height = 0;
    mutable std::vector<std::uint8_t> m_pixels;
};

} // namespace sky

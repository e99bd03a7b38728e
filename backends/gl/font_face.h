#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sky {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;                       // from the pen to the bitmap's left edge, pixels
    int top = 0;                        // from the baseline up to the bitmap's top edge, pixels
    float advance = 0.0f;               // pen movement, pixels
    std::vector<std::uint8_t> coverage; // width * height, rows from the top
};

struct LineMetrics {
    float ascent = 0.0f;  // above the baseline, pixels
    float descent = 0.0f; // below the baseline, pixels (positive)
    float lineHeight = 0.0f;
};

// A TrueType font file read into memory; measures and rasterises glyphs at any pixel size.
class FontFace {
public:
    // Asks fontconfig for the file that best matches a pattern such as "DejaVu Sans:bold".
    static std::optional<std::filesystem::path> find(std::string_view pattern);
    // Null, with the reason logged, when the file is missing or not a font.
    static std::unique_ptr<FontFace> load(const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(char32_t code) const;
    // The code point drawn for `code`: itself, or a stand-in the font has.
    char32_t drawable(char32_t code) const;
    LineMetrics lineMetrics(float pixelSize) const;
    float advance(char32_t code, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    GlyphBitmap rasterise(char32_t code, float pixelSize) const;
    // The same into a bitmap kept between calls, whose coverage keeps its storage.
    void rasterise(char32_t code, float pixelSize, GlyphBitmap& into) const;

private:
    struct Info;
    explicit FontFace(std::unique_ptr<Info> info);
    float scale(float pixelSize) const;

    std::unique_ptr<Info> m_info;
};

} // namespace sky

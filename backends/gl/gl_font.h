#pragma once

#include "gl/font_face.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sky {

// One glyph of laid-out text, in pixels from the text's origin (+y up), with its atlas corner.
struct TextQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

enum class TextAlign { Left, Center, Right };

// A block of lines spanning x in [0, width] and y in [-height, 0]: its top-left corner is the
// origin. Each line is aligned within the width of the widest.
struct TextLayout {
    std::vector<TextQuad> quads;
    float width = 0.0f;
    float height = 0.0f;

    struct Line {
        std::size_t firstQuad = 0;
        float width = 0.0f;
    };
    std::vector<Line> lines;
};

// Glyphs of one font rasterised on demand at the exact pixel size they are shown at, packed
// into one single-channel atlas texture. When the atlas fills up it starts over, so a long
// session with many sizes never grows it.
class GlFont {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 160; // bigger text is drawn scaled up from this

    explicit GlFont(std::unique_ptr<FontFace> face);
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // `pixelSize` is the height of a line; whole numbers keep glyph edges on pixels.
    void layout(std::string_view utf8, int pixelSize, float lineSpacing, TextAlign align,
                TextLayout& out);
    unsigned texture() const { return m_texture; }
    // Changes whenever the atlas started over; quads laid out before are stale.
    unsigned generation() const { return m_generation; }

private:
    struct Glyph {
        glm::vec2 offset{0.0f}; // bitmap's bottom-left from the pen, pixels
        glm::vec2 size{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Open addressing in a table sized once (key 0 marks a free slot), so that caching the
    // glyphs of new sizes, as text zooms in a menu, allocates nothing; a table half full
    // starts the atlas over as a full atlas does.
    struct Slot {
        std::uint64_t key = 0;
        Glyph glyph;
    };
    static constexpr unsigned kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;

    const Glyph& glyph(char32_t code, int pixelSize);
    std::size_t slotFor(std::uint64_t key) const;
    Glyph pack(const GlyphBitmap& bitmap);
    void startOver();
    void layoutPass(std::string_view utf8, int pixelSize, float lineSpacing, TextLayout& out);
    static void align(TextAlign align, TextLayout& out);
    float layoutLine(std::string_view line, int pixelSize, float baseline, TextLayout& out);

    std::unique_ptr<FontFace> m_face;
    std::vector<Slot> m_glyphs = std::vector<Slot>(kSlots); // key: code point and pixel size
    std::size_t m_glyphCount = 0;
    GlyphBitmap m_bitmap; // the glyph being rasterised, kept for its storage
    unsigned m_texture = 0;
    unsigned m_generation = 0;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

} // namespace sky

/*
 * Lays out UTF-8 text as textured quads, rasterising a glyph at its pixel size when the table does
 * not hold it yet. Layout walks the lines, each line asks the table for its characters, and a miss
 * rasterises the glyph and packs it into the atlas from left to right in shelves. Table and atlas
 * are emptied together when either runs out of room, and the generation counter tells layout, and
 * whoever holds older quads, that their texture corners no longer count. Alignment comes last,
 * once the widest line is known.
 */
#include "gl/gl_font.h"

#include "gl/utf8.h"

#include "gl/gl_api.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

constexpr int kPadding = 1; // keeps linear filtering from bleeding neighbours in

// The size takes the low 16 bits, enough since layout clamps it to 1..160; as it is at least 1, no
// key is 0, the mark of a free slot. 'A' at 20 pixels gives 65 * 65536 + 20 = 4259860.
std::uint64_t glyphKey(char32_t code, int pixelSize) {
    return (std::uint64_t(code) << 16) | std::uint64_t(pixelSize);
}

// Zeros to clear the atlas with, made once: it starts over again and again while text zooms.
const std::vector<std::uint8_t>& blankAtlas() {
    static const std::vector<std::uint8_t> blank(
        std::size_t(GlFont::kAtlasSize) * GlFont::kAtlasSize, 0);
    return blank;
}

} // namespace

GlFont::GlFont(std::unique_ptr<FontFace> face) : m_face(std::move(face)) {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Room for the widest glyphs at the largest size, so a bigger glyph than any before does
    // not grow it.
    m_bitmap.coverage.reserve(std::size_t(2) * kMaxPixelSize * kMaxPixelSize);
    // glTexImage2D was given no data, so the texels are undefined until this clears them.
    startOver();
}

GlFont::~GlFont() {
    glDeleteTextures(1, &m_texture);
}

void GlFont::startOver() {
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    blankAtlas().data());
    std::fill(m_glyphs.begin(), m_glyphs.end(), Slot{});
    m_glyphCount = 0;
    m_shelfX = kPadding;
    m_shelfY = kPadding;
    m_shelfHeight = 0;
    ++m_generation;
}

GlFont::Glyph GlFont::pack(const GlyphBitmap& bitmap) {
    Glyph g;
    g.advance = bitmap.advance;
    g.offset = {float(bitmap.left), float(bitmap.top - bitmap.height)};
    g.size = {float(bitmap.width), float(bitmap.height)};
    if (bitmap.coverage.empty()) {
        return g;
    }
    // A glyph 30 wide at x 1000 would end at 1031 with its padding, past 1024, so it opens a new
    // shelf below the tallest glyph of this one.
    if (m_shelfX + bitmap.width + kPadding > kAtlasSize) {
        m_shelfX = kPadding;
        m_shelfY += m_shelfHeight + kPadding;
        m_shelfHeight = 0;
    }
    if (m_shelfY + bitmap.height + kPadding > kAtlasSize) {
        return g; // the caller starts over and asks again
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Rows are packed bytes; with GL's default alignment of 4, a glyph 7 wide would be read as 8
    // bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, m_shelfX, m_shelfY, bitmap.width, bitmap.height, GL_RED,
                    GL_UNSIGNED_BYTE, bitmap.coverage.data());
    const float texel = 1.0f / float(kAtlasSize);
    // Rows are stored from the top, so the bitmap's bottom is the larger v.
    g.uvMin = {float(m_shelfX) * texel, float(m_shelfY + bitmap.height) * texel};
    g.uvMax = {float(m_shelfX + bitmap.width) * texel, float(m_shelfY) * texel};
    m_shelfX += bitmap.width + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, bitmap.height);
    return g;
}

std::size_t GlFont::slotFor(std::uint64_t key) const {
    // The multiplication spreads the key and its top 12 bits pick the slot. Probing then ends at
    // the key or at a free slot, which exists because glyph keeps the table at most half full.
    std::size_t at = std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    while (m_glyphs[at].key != 0 && m_glyphs[at].key != key) {
        at = (at + 1) & (kSlots - 1);
    }
    return at;
}

const GlFont::Glyph& GlFont::glyph(char32_t code, int pixelSize) {
    const std::uint64_t key = glyphKey(code, pixelSize);
    if (const Slot& found = m_glyphs[slotFor(key)]; found.key == key) {
        return found.glyph;
    }
    m_face->rasterise(code, float(pixelSize), m_bitmap);
    if (m_glyphCount >= kSlots / 2) {
        startOver();
    }
    Glyph packed = pack(m_bitmap);
    // Equal corners with coverage present mean pack found no room; an empty atlas gives it a
    // second try.
    if (!m_bitmap.coverage.empty() && packed.uvMin == packed.uvMax) {
        startOver();
        packed = pack(m_bitmap);
    }
    // Looked up again, since starting over may have emptied the table.
    Slot& slot = m_glyphs[slotFor(key)];
    slot = {key, packed};
    ++m_glyphCount;
    return slot.glyph;
}

float GlFont::layoutLine(std::string_view line, int pixelSize, float baseline, TextLayout& out) {
    float pen = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const char32_t code = m_face->drawable(nextCodepoint(line, at));
        if (previous) {
            pen += m_face->kerning(previous, code, float(pixelSize));
        }
        const Glyph& g = glyph(code, pixelSize);
        if (g.size.x > 0.0f) {
            // Only the drawn position is rounded; the pen keeps its fraction, so the rounding does
            // not add up along the line.
            const glm::vec2 corner{std::round(pen) + g.offset.x, baseline + g.offset.y};
            out.quads.push_back({corner, corner + g.size, g.uvMin, g.uvMax});
        }
        pen += g.advance;
        previous = code;
    }
    return pen;
}

void GlFont::layout(std::string_view utf8, int pixelSize, float lineSpacing, TextAlign align,
                    TextLayout& out) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const unsigned generation = m_generation;
    layoutPass(utf8, pixelSize, lineSpacing, out);
    if (generation != m_generation) {
        // The atlas started over midway: the early quads point at cleared texels.
        layoutPass(utf8, pixelSize, lineSpacing, out);
    }
    GlFont::align(align, out);
}

void GlFont::layoutPass(std::string_view utf8, int pixelSize, float lineSpacing, TextLayout& out) {
    out.quads.clear();
    out.lines.clear();
    out.width = 0.0f;
    const LineMetrics metrics = m_face->lineMetrics(float(pixelSize));
    const float advance = std::round(metrics.lineHeight * lineSpacing);
    float baseline = -std::round(metrics.ascent);
    std::size_t start = 0;
    // With <= an empty text still makes one line, and so does the empty end after a last newline;
    // the height below thus never subtracts from zero lines.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        TextLayout::Line line{out.quads.size(), 0.0f};
        line.width = layoutLine(utf8.substr(start, end - start), pixelSize, baseline, out);
        out.lines.push_back(line);
        out.width = std::max(out.width, line.width);
        baseline -= advance;
        start = end + 1;
    }
    out.height = advance * float(out.lines.size() - 1) + float(pixelSize);
}

void GlFont::align(TextAlign align, TextLayout& out) {
    if (align == TextAlign::Left) {
        return;
    }
    const float share = align == TextAlign::Center ? 0.5f : 1.0f;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const std::size_t end =
            i + 1 < out.lines.size() ? out.lines[i + 1].firstQuad : out.quads.size();
        const float shift = std::round((out.width - out.lines[i].width) * share);
        for (std::size_t q = out.lines[i].firstQuad; q < end; ++q) {
            out.quads[q].min.x += shift;
            out.quads[q].max.x += shift;
        }
    }
}

} // namespace sky

/*
 * Finds font files, loads them and turns characters into metrics and coverage bitmaps with
 * stb_truetype. A face keeps the file's bytes beside the parsed font and changes neither after
 * loading, so measuring and rasterising only read them. Advances, kerning and line metrics are
 * read in the font's own units and multiplied by the scale that also sizes the bitmaps, so they
 * agree.
 */
#include "gl/font_face.h"

#include "core/log.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <fstream>
#include <string>
#include <system_error>

namespace sky {

// The parsed font points into the bytes, so the two live and die together and the bytes must not
// be resized once stbtt_InitFont has run.
struct FontFace::Info {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo font{};
};

#ifdef __EMSCRIPTEN__
std::optional<std::filesystem::path> FontFace::find(std::string_view) {
    return std::nullopt; // a page has no font catalogue; its fonts come with the content
}
#else
std::optional<std::filesystem::path> FontFace::find(std::string_view pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return std::nullopt;
    }
    const std::string text(pattern);
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    std::optional<std::filesystem::path> found;
    if (wanted) {
        // Matching expects both substitutions first: the configuration's rules, then defaults for
        // whatever the pattern left unset.
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                // The string belongs to the match, so it is copied into a path before the pattern
                // is destroyed.
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return found;
}
#endif

std::unique_ptr<FontFace> FontFace::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("cannot read the font " + file.string());
        return nullptr;
    }
    auto info = std::make_unique<Info>();
    // One sized read: stream iterators trip GCC's null-dereference warning at -O2.
    std::error_code error;
    info->bytes.resize(std::size_t(std::filesystem::file_size(file, error)));
    in.read(reinterpret_cast<char*>(info->bytes.data()),
            std::streamsize(error ? 0 : info->bytes.size()));
    info->bytes.resize(std::size_t(in.gcount()));
    const int offset = stbtt_GetFontOffsetForIndex(info->bytes.data(), 0);
    if (info->bytes.empty() || offset < 0 ||
        !stbtt_InitFont(&info->font, info->bytes.data(), offset)) {
        logError("not a TrueType font: " + file.string());
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(info)));
}

FontFace::FontFace(std::unique_ptr<Info> info) : m_info(std::move(info)) {}
FontFace::~FontFace() = default;

float FontFace::scale(float pixelSize) const {
    return stbtt_ScaleForPixelHeight(&m_info->font, pixelSize);
}

bool FontFace::hasGlyph(char32_t code) const {
    return stbtt_FindGlyphIndex(&m_info->font, int(code)) != 0;
}

// GlFont::layoutLine passes each code point through here before kerning and drawing, so the pair
// measured is the pair shown.
char32_t FontFace::drawable(char32_t code) const {
    if (hasGlyph(code)) {
        return code;
    }
    return hasGlyph(U'\uFFFD') ? U'\uFFFD' : U'?';
}

LineMetrics FontFace::lineMetrics(float pixelSize) const {
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&m_info->font, &ascent, &descent, &gap);
    const float s = scale(pixelSize);
    // Descent is negative in font units, hence the sign changes: 800, -200 and a gap of 100 at 20
    // pixels scale by 0.02 to 16, 4 and a line height of 22.
    return {float(ascent) * s, float(-descent) * s, float(ascent - descent + gap) * s};
}

float FontFace::advance(char32_t code, float pixelSize) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&m_info->font, int(code), &advance, &bearing);
    return float(advance) * scale(pixelSize);
}

float FontFace::kerning(char32_t left, char32_t right, float pixelSize) const {
    return float(stbtt_GetCodepointKernAdvance(&m_info->font, int(left), int(right))) *
           scale(pixelSize);
}

GlyphBitmap FontFace::rasterise(char32_t code, float pixelSize) const {
    GlyphBitmap glyph;
    rasterise(code, pixelSize, glyph);
    return glyph;
}

void FontFace::rasterise(char32_t code, float pixelSize, GlyphBitmap& into) const {
    const float s = scale(pixelSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&m_info->font, int(code), s, s, &x0, &y0, &x1, &y1);
    into.width = x1 - x0;
    into.height = y1 - y0;
    into.left = x0;
    // The box counts y downwards from the baseline: y0 = -12 and y1 = 3 make 15 rows whose top is
    // 12 above it.
    into.top = -y0;
    into.advance = advance(code, pixelSize);
    into.coverage.clear();
    // A space has an empty box; its coverage stays empty, which GlFont::pack takes as nothing to
    // upload.
    if (into.width > 0 && into.height > 0) {
        into.coverage.resize(std::size_t(into.width) * std::size_t(into.height));
        stbtt_MakeCodepointBitmap(&m_info->font, into.coverage.data(), into.width, into.height,
                                  into.width, s, s, int(code));
    }
}

} // namespace sky

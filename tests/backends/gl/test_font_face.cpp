/*
 * Checks a font face found through fontconfig: which characters it has glyphs for, what it draws
 * in place of a missing one, and how bitmaps and line metrics follow the pixel size. The tests
 * share one face, loaded before the first and deleted after the last, and each asserts that it is
 * there before using it.
 */
#include "gl/font_face.h"

#include "gl/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sky {
namespace {

class FontFaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto file = FontFace::find("DejaVu Sans:bold");
        ASSERT_TRUE(file) << "fontconfig found no font";
        // release() gives up the smart pointer's ownership, so TearDownTestSuite has to delete the
        // face.
        s_face = FontFace::load(*file).release();
    }
    static void TearDownTestSuite() {
        delete s_face;
        s_face = nullptr;
    }
    static FontFace* s_face;
};

FontFace* FontFaceTest::s_face = nullptr;

TEST_F(FontFaceTest, HasEveryLetterTheFiveLanguagesUse) {
    ASSERT_NE(s_face, nullptr);
    const std::string_view letters = "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäåçèéêëìíîïñòóôõöùúûüÿßœŒ¡¿ºª€";
    // There is no step here because nextCodepoint moves the offset itself, past all the bytes of
    // one UTF-8 character.
    for (std::size_t at = 0; at < letters.size();) {
        const char32_t code = nextCodepoint(letters, at);
        EXPECT_TRUE(s_face->hasGlyph(code)) << "U+" << std::hex << unsigned(code);
    }
}

TEST_F(FontFaceTest, StandsInForMissingGlyphs) {
    ASSERT_NE(s_face, nullptr);
    const char32_t privateUse = U'\uE000';
    ASSERT_FALSE(s_face->hasGlyph(privateUse));
    const char32_t standIn = s_face->drawable(privateUse);
    EXPECT_NE(standIn, privateUse);
    EXPECT_TRUE(s_face->hasGlyph(standIn));
    EXPECT_EQ(s_face->drawable(U'é'), U'é');
}

TEST_F(FontFaceTest, GlyphsScaleWithThePixelSize) {
    ASSERT_NE(s_face, nullptr);
    const GlyphBitmap small = s_face->rasterise(U'Ä', 20.0f);
    const GlyphBitmap large = s_face->rasterise(U'Ä', 40.0f);
    ASSERT_GT(small.height, 0);
    // Heights are whole pixels, so rounding shifts their ratio (15 to 31 gives 2.07); the advance
    // is held to a closer limit.
    EXPECT_NEAR(float(large.height) / float(small.height), 2.0f, 0.2f);
    EXPECT_NEAR(large.advance / small.advance, 2.0f, 0.05f);
    EXPECT_EQ(small.coverage.size(), std::size_t(small.width * small.height));
    EXPECT_GT(*std::max_element(small.coverage.begin(), small.coverage.end()), 200);
    // The umlaut sits above the cap height, so the bitmap reaches above the ascent of 'A'.
    EXPECT_GT(small.top, s_face->rasterise(U'A', 20.0f).top);
}

TEST_F(FontFaceTest, LineMetricsSpanThePixelSize) {
    ASSERT_NE(s_face, nullptr);
    const LineMetrics m = s_face->lineMetrics(32.0f);
    EXPECT_NEAR(m.ascent + m.descent, 32.0f, 0.5f);
    EXPECT_GE(m.lineHeight, m.ascent + m.descent);
    // A space has no ink, so callers must expect a bitmap without any coverage.
    EXPECT_TRUE(s_face->rasterise(U' ', 32.0f).coverage.empty());
}

} // namespace
} // namespace sky

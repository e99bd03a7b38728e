#include "gl/gl_font.h"

#include "core/heap_allocations.h"
#include "support/hidden_gl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Needs a GL context: the desktop_display test runs this under a virtual X server.
class GlFontTest : public testing::Test {
protected:
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow();
        ASSERT_NE(window, nullptr);
        const auto file = sky::FontFace::find("DejaVu Sans:bold");
        ASSERT_TRUE(file) << "fontconfig found no font";
        font = std::make_unique<sky::GlFont>(sky::FontFace::load(*file));
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlFont> font;
};

// A menu's text zooming in is laid out at a new pixel size every frame.
TEST_F(GlFontTest, TextZoomingThroughNewSizesAllocatesNothing) {
    const std::string text = "Best score 1234\nPlay";
    sky::TextLayout layout;
    font->layout(text, sky::GlFont::kMaxPixelSize, 1.0f, sky::TextAlign::Center, layout);
    const std::size_t before = sky::heapAllocations();
    for (int size = 12; size < sky::GlFont::kMaxPixelSize; ++size) {
        font->layout(text, size, 1.0f, sky::TextAlign::Center, layout);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

// Glyphs found again after thousands of others came and went, the atlas starting over on the
// way, lay out exactly as they did the first time.
TEST_F(GlFontTest, GlyphsLayOutTheSameAfterTheCacheStartedOver) {
    const std::string text = "Ab,. 9";
    sky::TextLayout first;
    font->layout(text, 30, 1.0f, sky::TextAlign::Left, first);
    const unsigned generation = font->generation();
    sky::TextLayout other;
    for (int size = 8; size <= 120; ++size) {
        font->layout("abcdefghijklmnopqrstuvwxyz0123456789", size, 1.0f, sky::TextAlign::Left,
                     other);
        font->layout(text, 30, 1.0f, sky::TextAlign::Left, other);
        ASSERT_EQ(other.quads.size(), first.quads.size());
        for (std::size_t i = 0; i < first.quads.size(); ++i) {
            EXPECT_EQ(other.quads[i].min, first.quads[i].min) << "glyph " << i << " at " << size;
            EXPECT_EQ(other.quads[i].max, first.quads[i].max) << "glyph " << i << " at " << size;
        }
    }
    EXPECT_NE(font->generation(), generation) << "the cache never started over";
}

} // namespace

#include "gl/gl_mipmaps.h"

#include "gl/gl_programs.h"
#include "support/hidden_gl_window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

// Each texel of the half is the mean of its own 2x2 block as 8-bit bilinear filtering takes
// it: each row's pair, then the two rows, each rounded half up.
TEST(HalvedRgba, EachTexelIsItsBlockFilteredRowsFirst) {
    struct Case {
        const char* name;
        std::uint8_t a, b, c, d, mean;
    };
    const Case cases[] = {
        {"equal", 200, 200, 200, 200, 200},
        {"halves round up", 0, 0, 1, 1, 1},
        {"a quarter rounds up twice", 0, 0, 0, 1, 1},
        {"rows before columns", 0, 1, 2, 1, 2}, // columns first would give 1
        {"two and a half", 1, 2, 3, 4, 3},
        {"full range", 0, 255, 0, 255, 128},
        {"top", 255, 255, 255, 254, 255},
    };
    for (const Case& k : cases) {
        // One channel carries the case; the others stay constant, so channels must not mix.
        const Pixels rgba = {k.a, 10, 20, 30, k.b, 10, 20, 30, //
                             k.c, 10, 20, 30, k.d, 10, 20, 30};
        EXPECT_EQ(sky::halvedRgba(rgba.data(), 2, 2), (Pixels{k.mean, 10, 20, 30})) << k.name;
    }
}

TEST(HalvedRgba, BlocksComeFromTheirOwnRowsAndColumns) {
    // 4x2: the left block is all 0 and 4, the right block all 100 and 200, by rows.
    Pixels rgba;
    for (const std::uint8_t value : {0, 0, 100, 100, 4, 4, 200, 200}) {
        rgba.insert(rgba.end(), {value, value, value, 255});
    }
    EXPECT_EQ(sky::halvedRgba(rgba.data(), 4, 2), (Pixels{2, 2, 2, 255, 150, 150, 150, 255}));
}

// Past the shorter side's last halving, a block is the pair along the longer side alone.
TEST(HalvedRgba, ASideOfOneTexelStaysOne) {
    struct Case {
        const char* name;
        int width, height;
        Pixels grey; // one channel a texel, row by row
        Pixels half;
    };
    const Case cases[] = {
        {"a column", 1, 4, {0, 1, 100, 201}, {1, 151}},
        {"a row", 4, 1, {0, 1, 100, 201}, {1, 151}},
        {"a single texel", 1, 1, {77}, {77}},
    };
    for (const Case& k : cases) {
        Pixels rgba;
        for (const std::uint8_t value : k.grey) {
            rgba.insert(rgba.end(), {value, 10, 20, 30});
        }
        Pixels expected;
        for (const std::uint8_t value : k.half) {
            expected.insert(expected.end(), {value, 10, 20, 30});
        }
        EXPECT_EQ(sky::halvedRgba(rgba.data(), k.width, k.height), expected) << k.name;
    }
}

// Needs a GL context: the desktop_display test runs this under a virtual X server.
class GlMipmapPassTest : public testing::Test {
protected:
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow();
        ASSERT_NE(window, nullptr);
        programs = std::make_unique<sky::GlPrograms>();
        ASSERT_TRUE(programs->valid());
    }

    static unsigned sRgbTexture(const Pixels& rgba, int side) {
        return texture(rgba, side, side, GL_SRGB8_ALPHA8);
    }

    static unsigned texture(const Pixels& rgba, int width, int height, GLint format) {
        unsigned name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        return name;
    }

    static Pixels level(unsigned texture, int index, int side) {
        return level(texture, index, side, side);
    }

    static Pixels level(unsigned texture, int index, int width, int height) {
        Pixels out(std::size_t(width * height * 4));
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    static Pixels pattern(int texels) {
        Pixels rgba;
        for (int i = 0; i < texels; ++i) {
            rgba.insert(rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i / 4),
                                     std::uint8_t(255 - i % 200)});
        }
        return rgba;
    }

    static int worstDifference(const Pixels& made, const Pixels& expected) {
        int worst = 0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            worst = std::max(worst, std::abs(int(made[i]) - int(expected[i])));
        }
        return worst;
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlPrograms> programs;
};

// The pass runs in the middle of a frame: it must make the levels the driver would and put
// back every bit of state it touched.
TEST_F(GlMipmapPassTest, MakesTheDriversLevelsAndLeavesTheStateAsFound) {
    constexpr int kSide = 32;
    const Pixels rgba = pattern(kSide * kSide);
    const unsigned reference = sRgbTexture(rgba, kSide);
    glGenerateMipmap(GL_TEXTURE_2D);

    const sky::GlMipmapPass pass(programs->mipmap);
    unsigned other = 0;
    glGenTextures(1, &other);
    glActiveTexture(GL_TEXTURE1);
    const unsigned texture = sRgbTexture(rgba, kSide);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, other);
    glActiveTexture(GL_TEXTURE1);
    programs->shading.flat.use();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glViewport(3, 4, 50, 60);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);

    sky::uploadMipmapped(kSide, kSide, rgba.data(), GL_SRGB8_ALPHA8, &pass);

    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(unsigned(value), texture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(unsigned(value), other) << "unit 0 keeps its texture";
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(unsigned(value), programs->shading.flat.program());
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, 0);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{3, 4, 50, 60}));
    std::array<GLboolean, 4> mask{};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
    EXPECT_EQ(mask, (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    for (int index = 1, side = kSide / 2; side >= 1; ++index, side /= 2) {
        // A driver may round its own generation a little otherwise; the software GL the
        // suite runs on gives the very same texels.
        EXPECT_LE(worstDifference(level(texture, index, side), level(reference, index, side)), 1)
            << "level " << index;
    }
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &reference);
    glDeleteTextures(1, &other);
}

// The stages' skies, the robots' tracks and the stage pictures are long and narrow: their
// levels are made as the square ones are, down to the last single texel, and are the
// driver's own, in colour and in data alike.
TEST_F(GlMipmapPassTest, LongAndNarrowPicturesGetTheDriversLevels) {
    struct Case {
        int width, height;
        GLint format;
    };
    const Case cases[] = {
        {16, 256, GL_SRGB8_ALPHA8},  {256, 64, GL_SRGB8_ALPHA8}, {4, 64, GL_SRGB8_ALPHA8},
        {256, 128, GL_SRGB8_ALPHA8}, {256, 64, GL_RGBA8},        {2, 16, GL_RGBA8},
    };
    const sky::GlMipmapPass pass(programs->mipmap);
    for (const Case& k : cases) {
        const Pixels rgba = pattern(k.width * k.height);
        const unsigned reference = texture(rgba, k.width, k.height, k.format);
        glGenerateMipmap(GL_TEXTURE_2D);
        const unsigned made = texture({}, 1, 1, k.format);
        sky::uploadMipmapped(k.width, k.height, rgba.data(), k.format, &pass);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        const auto name = std::to_string(k.width) + "x" + std::to_string(k.height) +
                          (k.format == GL_RGBA8 ? " data" : " colour");
        int index = 1;
        for (int w = k.width, h = k.height; w > 1 || h > 1; ++index) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            EXPECT_LE(worstDifference(level(made, index, w, h), level(reference, index, w, h)), 1)
                << name << ", level " << index;
        }
        GLint levels = 0;
        glBindTexture(GL_TEXTURE_2D, made);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, index - 1, GL_TEXTURE_WIDTH, &levels);
        EXPECT_EQ(levels, 1) << name << ": the chain ends in one texel";
        glDeleteTextures(1, &made);
        glDeleteTextures(1, &reference);
    }
}

} // namespace

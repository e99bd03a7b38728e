#include "gl/gl_mipmaps.h"

#include "gl/gl_programs.h"
#include "support/hidden_gl_window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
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
        unsigned name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        return name;
    }

    static Pixels level(unsigned texture, int index, int side) {
        Pixels out(std::size_t(side * side * 4));
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlPrograms> programs;
};

// The pass runs in the middle of a frame: it must make the levels the driver would and put
// back every bit of state it touched.
TEST_F(GlMipmapPassTest, MakesTheDriversLevelsAndLeavesTheStateAsFound) {
    constexpr int kSide = 32;
    Pixels rgba;
    for (int i = 0; i < kSide * kSide; ++i) {
        rgba.insert(rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i / 4),
                                 std::uint8_t(255 - i % 200)});
    }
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
        const Pixels made = level(texture, index, side);
        const Pixels expected = level(reference, index, side);
        int worst = 0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            worst = std::max(worst, std::abs(int(made[i]) - int(expected[i])));
        }
        // A driver may round its own generation a little otherwise; the software GL the
        // suite runs on gives the very same texels.
        EXPECT_LE(worst, 1) << "level " << index;
    }
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &reference);
    glDeleteTextures(1, &other);
}

} // namespace

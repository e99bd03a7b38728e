/*
 * Builds the mipmap chain of RGBA8 pictures in one of three ways. uploadMipmapped sets level 0,
 * then halves linear pictures on the CPU, hands sRGB ones to GlMipmapPass when it has one, and
 * leaves the rest to glGenerateMipmap. The pass draws each level from the one above through its
 * framebuffer, while a SavedState object holds the caller's GL state and puts it back at the end.
 * Both ways take their level sizes from nextLevelSide, down to 1x1.
 */
#include "gl/gl_mipmaps.h"

#include "gl/gl_shader.h"

#include "gl/gl_api.h"

#include <array>

#include <cstddef>

namespace sky {

namespace {

bool powerOfTwo(int side) {
    // A power of two has a single bit set, and subtracting one clears it: 64 & 63 is 0, while 48 &
    // 47 is 32. Zero and negative sides are ruled out first.
    return side > 0 && (side & (side - 1)) == 0;
}

// Each side stops at 1 while the other goes on, so 8x2 is followed by 4x1, 2x1 and 1x1.
int nextLevelSide(int side) {
    return side > 1 ? side / 2 : 1;
}

// Rounded half up, as 8-bit filtering rounds.
int mean(int a, int b) {
    return (a + b + 1) >> 1;
}

} // namespace

std::vector<std::uint8_t> halvedRgba(const std::uint8_t* rgba, int width, int height) {
    const int halfWidth = nextLevelSide(width);
    const int halfHeight = nextLevelSide(height);
    const auto stride = std::size_t(width) * 4;
    // A side of one texel has no neighbour along it: the sample there reads the texel twice.
    const std::size_t across = width > 1 ? 4 : 0;
    // With a height of one, `bottom` becomes the same row as `top`, which keeps the reads inside
    // the picture.
    const std::size_t down = height > 1 ? stride : 0;
    std::vector<std::uint8_t> half(std::size_t(halfWidth) * std::size_t(halfHeight) * 4);
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* top = rgba + std::size_t(height > 1 ? 2 * y : y) * stride;
        const std::uint8_t* bottom = top + down;
        for (int x = 0; x < halfWidth; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                const std::size_t left = std::size_t(width > 1 ? 2 * x : x) * 4 + c;
                // Rounding in two steps is not the same as rounding the average of four. Values 0,
                // 1 over 0, 0 give an upper mean of 1, a lower of 0 and a result of 1, where the
                // plain average of 0.25 would round to 0.
                const int upper = mean(top[left], top[left + across]);
                const int lower = mean(bottom[left], bottom[left + across]);
                half[(std::size_t(y) * std::size_t(halfWidth) + std::size_t(x)) * 4 + c] =
                    std::uint8_t(mean(upper, lower));
            }
        }
    }
    return half;
}

void uploadMipmapped(int width, int height, const std::uint8_t* rgba, int internalFormat,
                     const GlMipmapPass* pass) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    // Halving pairs texels exactly and would drop the last column or row of an odd side: of 5
    // texels across, the fifth would never be read.
    if (!powerOfTwo(width) || !powerOfTwo(height)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    // halvedRgba averages the stored bytes, which is right for linear values alone; sRGB bytes
    // have to be decoded before they are averaged.
    if (internalFormat != GL_RGBA8) {
        GLint texture = 0;
        // The pass takes a texture name, while this function works on whatever is bound to the
        // active unit.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        if (pass && internalFormat == GL_SRGB8_ALPHA8) {
            pass->generate(unsigned(texture), width, height);
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        return;
    }
    // A copy of level 0, since the loop replaces `level` with each smaller picture and the
    // caller's pixels must stay untouched.
    std::vector<std::uint8_t> level(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    // Runs until both sides are 1: a 4x1 picture gets a 2x1 and a 1x1 level, and a 1x1 picture
    // gets none.
    for (int index = 1, w = width, h = height; w > 1 || h > 1; ++index) {
        level = halvedRgba(level.data(), w, h);
        w = nextLevelSide(w);
        h = nextLevelSide(h);
        glTexImage2D(GL_TEXTURE_2D, index, internalFormat, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

#ifndef __EMSCRIPTEN__
namespace {

// What the pass changes, put back afterwards: it may run in the middle of a frame.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &m_vertexArray);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport.data());
        // The active unit is read before switching to unit 0, and the switch comes before the next
        // query, because a texture binding is reported for the active unit.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeUnit);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_firstUnitTexture);
        glGetBooleanv(GL_COLOR_WRITEMASK, m_colourMask.data());
        for (std::size_t i = 0; i < kSwitches.size(); ++i) {
            m_switches[i] = glIsEnabled(kSwitches[i]);
            // Turned off so that the caller's depth, stencil, scissor, blending or culling cannot
            // drop or alter pixels of a level.
            glDisable(kSwitches[i]);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    ~SavedState() {
        for (std::size_t i = 0; i < kSwitches.size(); ++i) {
            if (m_switches[i]) {
                glEnable(kSwitches[i]);
            } else {
                glDisable(kSwitches[i]);
            }
        }
        glColorMask(m_colourMask[0], m_colourMask[1], m_colourMask[2], m_colourMask[3]);
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        // Unit 0 gets its texture back before the caller's active unit is restored; the other
        // order could bind that texture to the wrong unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, GLuint(m_firstUnitTexture));
        glActiveTexture(GLenum(m_activeUnit));
        // Draw and read bindings are restored separately, because the pass replaces both through
        // GL_FRAMEBUFFER and the caller may have had two different ones.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_readFramebuffer));
        glBindVertexArray(GLuint(m_vertexArray));
        glUseProgram(GLuint(m_program));
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    // m_switches holds the answers in this same order, so a new entry must enlarge both arrays.
    static constexpr std::array<GLenum, 6> kSwitches = {GL_DEPTH_TEST,   GL_BLEND,
                                                        GL_CULL_FACE,    GL_STENCIL_TEST,
                                                        GL_SCISSOR_TEST, GL_FRAMEBUFFER_SRGB};

    GLint m_program = 0;
    GLint m_vertexArray = 0;
    GLint m_drawFramebuffer = 0;
    GLint m_readFramebuffer = 0;
    GLint m_activeUnit = GL_TEXTURE0;
    GLint m_firstUnitTexture = 0;
    std::array<GLint, 4> m_viewport{};
    std::array<GLboolean, 4> m_colourMask{};
    std::array<GLboolean, 6> m_switches{};
};

} // namespace
#endif

// The vertex array stays empty, but a core profile context refuses to draw without one bound. The
// shader is kept by reference and must outlive the pass.
GlMipmapPass::GlMipmapPass(const GlShader& shader) : m_shader(shader) {
    glGenVertexArrays(1, &m_vertexArray);
    glGenFramebuffers(1, &m_framebuffer);
}

GlMipmapPass::~GlMipmapPass() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void GlMipmapPass::generate(unsigned texture, int width, int height) const {
#ifdef __EMSCRIPTEN__
    // WebGL 2 draws only into a level the texture also samples from, so no level can be drawn
    // from the one above it; there the browser's own filter makes the sRGB levels.
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(m_shader);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenerateMipmap(GL_TEXTURE_2D);
#else
    // Declared before any change, so that its destructor runs at the end of the scope and undoes
    // them all.
    const SavedState saved;
    glBindTexture(GL_TEXTURE_2D, texture); // on unit 0, where the program samples
    m_shader.use();
    glBindVertexArray(m_vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glEnable(GL_FRAMEBUFFER_SRGB); // written back to sRGB as the texture stores it
    // Filters belong to the texture and are not among the saved state, so a caller sets its final
    // ones after this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (int level = 1, w = width, h = height; w > 1 || h > 1; ++level) {
        w = nextLevelSide(w);
        h = nextLevelSide(h);
        // Allocates the level without contents, since it needs storage before it can be attached
        // and drawn into.
        glTexImage2D(GL_TEXTURE_2D, level, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Read only the level above while this one is drawn.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        // Base and maximum being equal limits sampling to that one level, so the level being drawn
        // is never read at the same time.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        glViewport(0, 0, w, h);
        // One triangle with no vertex data, so the program has to work out its corners by itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Detached so that the framebuffer does not go on referring to the texture after the pass.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // 1000 is GL's default maximum, which opens the whole chain to sampling again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
#endif
}

} // namespace sky

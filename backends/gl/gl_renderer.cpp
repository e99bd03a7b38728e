/*
 * Turns a draw list into a picture in the back buffer. The create function builds the shader
 * programs and the font, and the constructor hands the caches, the stream buffer and the font to
 * the two drawers. Each render call brackets its drawing with the stream buffer's beginFrame and
 * endFrame, lays the heat picture over the scene when fragments are being counted, and then lets
 * the caches drop old uploads. A screenshot reads the same back buffer, so it belongs after render
 * and before the frame is presented.
 */
#include "gl/gl_renderer.h"

#include "core/log.h"
#include "gl/gl_font.h"
#include "gl/gl_frame.h"
#include "gl/gl_mesh_cache.h"
#include "gl/gl_mesh_drawer.h"
#include "gl/gl_mipmaps.h"
#include "gl/gl_overlay_drawer.h"
#include "gl/gl_program_cache.h"
#include "gl/gl_programs.h"
#include "gl/gl_stream_buffer.h"
#include "gl/gl_texture_cache.h"
#include "gl/png_file.h"
#include "platform/render/draw_list.h"
#include "platform/startup_phases.h"

#include "gl/gl_api.h"

#include <cstring>
#include <vector>

namespace sky {

namespace {

// Bold reads best at small sizes and suits the chunky look.
std::unique_ptr<GlFont> loadFont(const GlSurface& surface) {
    // A font file given by the surface wins; the catalogue is asked only without one. A null
    // result does not stop create, which passes the null font on to the overlay drawer.
    const auto file = surface.fontFile ? surface.fontFile : FontFace::find("DejaVu Sans:bold");
    if (!file) {
        logWarning("no font found; text labels will not be drawn");
        return nullptr;
    }
    auto face = FontFace::load(*file);
    return face ? std::make_unique<GlFont>(std::move(face)) : nullptr;
}

// Room for the busiest arena frame's instance matrices, particles, sprites and glyphs,
// with some to spare.
constexpr std::size_t kStreamBytesPerFrame = std::size_t(2) << 20;

// Runs before each scene because earlier drawing may have left other state behind; showCounts, for
// one, leaves culling off.
void defaultState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles are clockwise seen from the front, and the projection keeps that.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const GlSurface& surface, StartupPhases* phases) {
    const std::unique_ptr<GlProgramCache> cache =
        surface.programCacheFolder ? GlProgramCache::open(*surface.programCacheFolder) : nullptr;
    auto programs = std::make_unique<GlPrograms>(cache.get());
    if (!programs->valid()) {
        logError("the renderer's shaders do not build on this OpenGL");
        return nullptr;
    }
    if (phases) {
        phases->mark("shaders");
    }
    std::unique_ptr<GlFont> font = loadFont(surface);
    if (phases) {
        phases->mark("font");
    }
    // The constructor is private and out of reach for make_unique, hence the plain new.
    return std::unique_ptr<GlRenderer>(
        new GlRenderer(surface.drawableSize, std::move(programs), std::move(font)));
}

// Members are built in the order the header declares them, not the order written here. The drawers
// take references to the caches and the stream buffer, so those must stay declared before them;
// destruction then runs the other way round, drawers first.
GlRenderer::GlRenderer(glm::ivec2 drawableSize, std::unique_ptr<GlPrograms> programs,
                       std::unique_ptr<GlFont> font)
    : m_programs(std::move(programs)), m_meshes(std::make_unique<GlMeshCache>()),
      m_mipmaps(std::make_unique<GlMipmapPass>(m_programs->mipmap)),
      m_textures(std::make_unique<GlTextureCache>(m_mipmaps.get())), m_font(std::move(font)),
      m_stream(std::make_unique<GlStreamBuffer>(kStreamBytesPerFrame)),
      m_meshDrawer(std::make_unique<GlMeshDrawer>(*m_meshes, *m_textures, *m_stream)),
      m_overlayDrawer(
          std::make_unique<GlOverlayDrawer>(*m_textures, *m_meshDrawer, *m_stream, m_font.get())) {
    glGenVertexArrays(1, &m_emptyVertexArray);
    resized(drawableSize);
}

GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &m_emptyVertexArray);
    glDeleteTextures(1, &m_countTexture);
}

void GlRenderer::resized(glm::ivec2 drawableSize) {
    m_width = drawableSize.x;
    m_height = drawableSize.y;
}

void GlRenderer::render(const DrawList& list) {
    m_drawCalls = 0;
    // Without working overdraw programs the view falls back to normal shading. The programs are
    // not even asked for while the view is off.
    const bool counting = m_overdrawView && m_programs->overdraw().valid();
    m_stream->beginFrame();
    drawScene(list, counting);
    if (counting) {
        showCounts();
    }
    // The fence set here covers only commands already issued, so every draw that reads this
    // frame's streamed data must come before it.
    m_stream->endFrame();
    glBindVertexArray(0);
    m_meshes->collect();
    m_textures->collect();
}

void GlRenderer::drawScene(const DrawList& list, bool counting) {
    glViewport(0, 0, m_width, m_height);
    // Must precede the clear: glClear leaves the depth buffer alone while the depth mask is off.
    defaultState();
    // Counting starts from zero in each channel, since the list's own clear colour would be read
    // as fragments already counted.
    const Color clear = counting ? Color{0.0f, 0.0f, 0.0f, 1.0f} : list.settings.clearColour;
    glClearColor(clear.r, clear.g, clear.b, counting ? 0.0f : 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Without a camera the frame is just the clear colour, and the draw call count stays 0.
    if (!list.hasCamera) {
        return;
    }
    GlFrame frame = GlFrame::from(list);
    frame.countingFragments = counting;
    frame.viewport = {m_width, m_height};
    const GlProgramSet& programs = counting ? m_programs->overdraw().counting : m_programs->shading;
    m_meshDrawer->beginFrame(list, frame, programs);
    m_drawCalls += m_meshDrawer->drawOpaque();
    m_drawCalls += m_meshDrawer->drawShadows();
    m_drawCalls += m_overlayDrawer->draw(list, frame, programs);
}

// The counts are in the frame's red channel; they go through a texture to be drawn over
// it as heat.
void GlRenderer::showCounts() {
    glActiveTexture(GL_TEXTURE0);
    // Storage is made again only when the viewport size has changed, as the copy below needs a
    // texture that covers the whole viewport.
    if (m_countTextureSize != glm::ivec2(m_width, m_height)) {
        if (m_countTexture == 0) {
            glGenTextures(1, &m_countTexture);
        }
        glBindTexture(GL_TEXTURE_2D, m_countTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The texture has only level 0, and the default minifying filter expects mipmaps, which
        // would make it incomplete. Nearest also keeps neighbouring counts from being blended.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_countTextureSize = {m_width, m_height};
    }
    glBindTexture(GL_TEXTURE_2D, m_countTexture);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_width, m_height);
    // The heat triangle has to reach every pixel, whatever depth, stencil values or blending the
    // scene left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_programs->overdraw().ramp.use();
    // The core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(m_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

bool GlRenderer::saveScreenshot(const std::filesystem::path& file) {
    const auto rowBytes = std::size_t(m_width) * 3;
    std::vector<std::uint8_t> bottomUp(rowBytes * std::size_t(m_height));
    // Rows are packed without padding. At the default alignment of 4, a picture 5 pixels wide
    // would take 16 bytes a row instead of 15 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL hands over the bottom row first and writePng wants the top one first. With 3 rows, row 0
    // is copied from row 2, row 1 from itself and row 2 from row 0.
    for (std::size_t row = 0; row < std::size_t(m_height); ++row) {
        std::memcpy(topDown.data() + row * rowBytes,
                    bottomUp.data() + (std::size_t(m_height) - 1 - row) * rowBytes, rowBytes);
    }
    if (const std::string problem = writePng(file, m_width, m_height, topDown); !problem.empty()) {
        logError("cannot write the screenshot " + file.string() + ": " + problem);
        return false;
    }
    return true;
}

} // namespace sky

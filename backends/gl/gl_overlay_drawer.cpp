/*
 * Draws the overlay items in list order, gathering sprites, text and particles into quad batches
 * and passing meshes to GlMeshDrawer. Quads collect while texture, coverage flag and blend mode
 * stay the same; a change, a full batch or a mesh item sends them off first, so later items still
 * land on top of earlier ones. m_state describes the quads that are waiting, not what GL has
 * bound, and m_quadProgram tells whether the quad program is in use. draw sets up the frame,
 * programs and call count the other methods read, and the mesh drawer must have begun its frame
 * with the same list.
 */
#include "gl/gl_overlay_drawer.h"

#include "gl/gl_blend.h"
#include "gl/gl_mesh_drawer.h"
#include "gl/gl_mipmaps.h"
#include "gl/gl_programs.h"
#include "gl/gl_texture_cache.h"
#include "platform/render/draw_list.h"

#include "gl/gl_api.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sky {

namespace {

// A round, soft-edged white dot: what a particle without a texture looks like.
unsigned makeSoftDot() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(std::size_t(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measures from texel centres over -1..1, so the dot is symmetric: x of 0 gives -0.984
            // and x of 63 gives 0.984.
            const float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[std::size_t((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // A smooth step from rim to centre with no visible edge at either end: halfway out, a
            // is 0.5 and the alpha 128.
            p[3] = std::uint8_t(std::lround(255.0f * a * a * (3.0f - 2.0f * a)));
        }
    }
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    uploadMipmapped(kSize, kSize, rgba.data(), GL_RGBA8);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

TextAlign textAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left:
        return TextAlign::Left;
    case TextAlignment::Centre:
        return TextAlign::Center;
    case TextAlignment::Right:
        return TextAlign::Right;
    }
    // Reached for a value outside the enumerators, which falls back to left.
    return TextAlign::Left;
}

// Where the block's top-left corner goes, in pixels from the label's position.
Vec2 anchorOffset(TextAnchor anchor, float width, float height) {
    // Relies on the anchors being numbered row by row, three to a row. Index 5 is column 2 and row
    // 1, right and middle, giving an offset of (-width, height / 2).
    const int index = int(anchor);
    const float column = float(index % 3); // left, centre, right
    const float row = float(index / 3);    // upper, middle, lower
    return {-width * 0.5f * column, height * 0.5f * row};
}

QuadVertex corner(const Mat4& world, Vec2 local, Vec2 uv, const Vec4& colour) {
    return {Vec3(world * Vec4(local, 0.0f, 1.0f)), uv, colour};
}

} // namespace

// Making the dot uploads a texture, so a GL context must be current here. The font may be null, in
// which case text is skipped.
GlOverlayDrawer::GlOverlayDrawer(GlTextureCache& textures, GlMeshDrawer& meshes,
                                 GlStreamBuffer& stream, GlFont* font)
    : m_textures(textures), m_meshes(meshes), m_font(font), m_quads(stream),
      m_softDot(makeSoftDot()), m_state{0, false, BlendMode::AlphaBlend} {}

GlOverlayDrawer::~GlOverlayDrawer() {
    glDeleteTextures(1, &m_softDot);
}

// The batch's texture is bound only now: making a texture or packing a glyph between a
// batch's first quad and its draw binds other textures on the same unit.
int GlOverlayDrawer::flush() {
    if (m_quads.empty()) {
        return 0;
    }
    // The program is bound only when quads are really drawn, and stays until a mesh item takes
    // over. Culling goes off with it, so a quad seen from behind still shows.
    if (!m_quadProgram) {
        m_programs->quad.use();
        glUniformMatrix4fv(m_programs->quadUniforms.viewProjection, 1, GL_FALSE,
                           glm::value_ptr(m_frame.viewProjection));
        glDisable(GL_CULL_FACE);
        m_quadProgram = true;
    }
    useBlend(m_state.blend, m_frame.countingFragments);
    glUniform1f(m_programs->quadUniforms.coverageOnly, m_state.coverage ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_state.texture);
    return m_quads.flush();
}

void GlOverlayDrawer::useQuads(const QuadState& state) {
    if (state == m_state && !m_quads.full()) {
        return;
    }
    // The waiting quads must go out before m_state changes, because flush draws them with the
    // texture and blend mode it reads from there.
    m_calls += flush();
    m_state = state;
}

void GlOverlayDrawer::addSprite(const SpriteQuad& sprite) {
    useQuads({m_textures.get(sprite.texture, TextureUse::Colour), false, BlendMode::AlphaBlend});
    const Vec4 colour = linearColour(sprite.colour);
    const std::array<Vec3, 4>& at = sprite.corners;
    m_quads.add({at[0], {0, 0}, colour}, {at[1], {1, 0}, colour}, {at[2], {1, 1}, colour},
                {at[3], {0, 1}, colour});
}

// The pixel height one line has on screen, so glyphs are rasterised at the size they show.
int GlOverlayDrawer::textPixelSize(const TextRun& run) const {
    // The length of the matrix's y axis is the run's vertical scale, whatever its rotation.
    const float lineHeight = run.characterSize * glm::length(Vec3(run.world[1]));
    float pixelsPerUnit = float(m_frame.pixelHeight) * m_frame.projection[1][1] * 0.5f;
    if (!m_frame.orthographic) {
        const float depth =
            glm::dot(Vec3(run.world[3]) - m_frame.cameraPosition, m_frame.cameraForward);
        // Text at or behind the near plane reports size 0, which addText skips; this also keeps
        // the division below away from zero.
        if (depth <= m_frame.nearClip) {
            return 0;
        }
        pixelsPerUnit /= depth;
    }
    return int(std::lround(lineHeight * pixelsPerUnit));
}

// Fills m_layout, replacing the previous layout, and returns how many world units one layout pixel
// spans. Sizes above kMaxPixelSize take the scale from that limit. pixelSize must be at least 1,
// since it divides.
float GlOverlayDrawer::layOut(const DrawList& list, const TextRun& run, int pixelSize) {
    m_font->layout(list.textOf(run), pixelSize, run.lineSpacing, textAlign(run.alignment),
                   m_layout);
    return run.characterSize / float(std::min(pixelSize, GlFont::kMaxPixelSize));
}

void GlOverlayDrawer::addText(const DrawList& list, const TextRun& given) {
    if (!m_font) {
        return;
    }
    // A copy, because fitting may shrink characterSize and the list is const.
    TextRun run = given;
    int pixelSize = textPixelSize(run);
    if (pixelSize <= 0) {
        return;
    }
    float unitsPerPixel = layOut(list, run, pixelSize);
    const float fit = TextFitScale(run.room, Vec2(m_layout.width, m_layout.height) * unitsPerPixel);
    if (fit < 1.0f) {
        run.characterSize *= fit;
        // A strong shrink could round to 0 pixels, and layOut divides by this size, so it stays at
        // least 1.
        pixelSize = std::max(textPixelSize(run), 1);
        unitsPerPixel = layOut(list, run, pixelSize);
    }
    // Comes after the last layout, so the font's texture is asked for once the glyphs are settled.
    useQuads({m_font->texture(), true, BlendMode::AlphaBlend});
    const Vec2 offset = anchorOffset(run.anchor, m_layout.width, m_layout.height);
    const Vec4 colour = linearColour(run.colour);
    for (const TextQuad& q : m_layout.quads) {
        // The offset is in layout pixels like the quads, so it is added before scaling to world
        // units.
        const Vec2 lo = (q.min + offset) * unitsPerPixel;
        const Vec2 hi = (q.max + offset) * unitsPerPixel;
        useQuads(m_state); // starts a new batch when this one is full
        m_quads.add(corner(run.world, lo, q.uvMin, colour),
                    corner(run.world, {hi.x, lo.y}, {q.uvMax.x, q.uvMin.y}, colour),
                    corner(run.world, hi, q.uvMax, colour),
                    corner(run.world, {lo.x, hi.y}, {q.uvMin.x, q.uvMax.y}, colour));
    }
}

void GlOverlayDrawer::addParticles(const DrawList& list, const ParticleRun& run) {
    const unsigned texture =
        run.texture ? m_textures.get(run.texture, TextureUse::Colour) : m_softDot;
    useQuads({texture, false, run.blend});
    for (std::uint32_t i = 0; i < run.count; ++i) {
        const Particle& p = list.particles[run.first + i];
        // Half the size along the camera's own axes makes the quad face the viewer: a size of 2
        // reaches 1 unit each way from the position.
        const Vec3 right = m_frame.cameraRight * (p.size * 0.5f);
        const Vec3 up = m_frame.cameraUp * (p.size * 0.5f);
        const Vec4 colour = linearColour(p.colour);
        // Passing the current state back means that only a full batch can cause a flush here.
        useQuads(m_state);
        m_quads.add(
            {p.position - right - up, {0, 0}, colour}, {p.position + right - up, {1, 0}, colour},
            {p.position + right + up, {1, 1}, colour}, {p.position - right + up, {0, 1}, colour});
    }
}

int GlOverlayDrawer::draw(const DrawList& list, const GlFrame& frame,
                          const GlProgramSet& programs) {
    m_frame = frame;
    m_programs = &programs;
    m_calls = 0;
    m_quadProgram = false;
    // Overlay items do not write depth, so an earlier one cannot hide a later one that lies behind
    // it.
    glDepthMask(GL_FALSE);
    for (const OverlayItem& item : list.overlay) {
        switch (item.kind) {
        case OverlayKind::Mesh:
            // Quads listed before the mesh must be drawn before it. This flush may itself bind the
            // quad program, so the check on m_quadProgram has to follow it.
            m_calls += flush();
            if (m_quadProgram) {
                m_meshes.programChanged();
                // Makes the next flush bind the quad program again, since the mesh is about to
                // replace it.
                m_quadProgram = false;
            }
            // An earlier flush may have turned culling off for quads.
            glEnable(GL_CULL_FACE);
            m_calls += m_meshes.drawTransparent(list.transparent[item.index]);
            break;
        case OverlayKind::Sprite:
            addSprite(list.sprites[item.index]);
            break;
        case OverlayKind::Text:
            addText(list, list.texts[item.index]);
            break;
        case OverlayKind::Particles:
            addParticles(list, list.particleRuns[item.index]);
            break;
        }
    }
    // Sends the last batch, which no later item would push out.
    m_calls += flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return m_calls;
}

} // namespace sky

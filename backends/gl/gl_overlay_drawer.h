#pragma once

#include "gl/gl_font.h"
#include "gl/gl_frame.h"
#include "gl/gl_quad_batch.h"

namespace sky {

class GlMeshDrawer;
class GlStreamBuffer;
class GlTextureCache;
struct GlProgramSet;
enum class BlendMode;
struct DrawList;
struct ParticleRun;
struct SpriteQuad;
struct TextRun;

// Draws what is blended over the opaque scene, in the draw list's order: see-through
// meshes, sprites, text and particles. Neighbours that share a texture and a blend
// mode go out in one call, so a screen of text costs one draw.
class GlOverlayDrawer {
public:
    GlOverlayDrawer(GlTextureCache& textures, GlMeshDrawer& meshes, GlStreamBuffer& stream,
                    GlFont* font);
    ~GlOverlayDrawer();
    GlOverlayDrawer(const GlOverlayDrawer&) = delete;
    GlOverlayDrawer& operator=(const GlOverlayDrawer&) = delete;

    // Returns the number of draw calls made.
    int draw(const DrawList& list, const GlFrame& frame, const GlProgramSet& programs);

private:
    struct QuadState {
        unsigned texture = 0;
        bool coverage = false;
        BlendMode blend;
        bool operator==(const QuadState&) const = default;
    };

    void useQuads(const QuadState& state);
    int flush();
    void addSprite(const SpriteQuad& sprite);
    void addText(const DrawList& list, const TextRun& run);
    void addParticles(const DrawList& list, const ParticleRun& run);
    int textPixelSize(const TextRun& run) const;
    float layOut(const DrawList& list, const TextRun& run, int pixelSize); // units per pixel

    const GlProgramSet* m_programs = nullptr;
    GlTextureCache& m_textures;
    GlMeshDrawer& m_meshes;
    GlFont* m_font; // null: labels are not drawn
    GlQuadBatch m_quads;
    TextLayout m_layout;
    unsigned m_softDot = 0; // particles without a texture
    GlFrame m_frame;
    QuadState m_state;
    bool m_quadProgram = false; // the quad program is bound with this frame's uniforms
    int m_calls = 0;
};

} // namespace sky

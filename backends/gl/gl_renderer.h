#pragma once

#include "gl/gl_surface.h"
#include "platform/render_device.h"

#include <memory>

namespace sky {

class GlFont;
class GlMeshCache;
class GlMeshDrawer;
class GlMipmapPass;
class GlOverlayDrawer;
class GlPrograms;
class GlStreamBuffer;
class GlTextureCache;
class StartupPhases;
struct DrawList;

// Draws a frame's draw list with OpenGL 3.3 into the current context's back buffer, forward
// and in one pass per kind: opaque batches, projected shadows, then the blended overlay. The
// caller made the context and presents the frame after any screenshot.
//
// The overdraw view draws the same frame counting fragments instead of shading them, and
// shows each pixel's count as heat: black none, blue one, green two, yellow three, orange
// four, red five, magenta six, violet seven, white eight or more.
class GlRenderer : public RenderDevice {
public:
    // Null, with the reason logged, when the shaders do not build on this GL.
    // `phases`, when given, learns how long the shaders and the font took.
    static std::unique_ptr<GlRenderer> create(const GlSurface& surface,
                                              StartupPhases* phases = nullptr);
    ~GlRenderer() override;

    void render(const DrawList& list) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    int drawCallsLastFrame() const override { return m_drawCalls; }
    int viewportWidth() const override { return m_width; }
    int viewportHeight() const override { return m_height; }
    void setOverdrawView(bool on) override { m_overdrawView = on; }
    bool overdrawView() const override { return m_overdrawView; }

    // The surface's drawable size changed.
    void resized(glm::ivec2 drawableSize);

private:
    GlRenderer(glm::ivec2 drawableSize, std::unique_ptr<GlPrograms> programs,
               std::unique_ptr<GlFont> font);

    void drawScene(const DrawList& list, bool counting);
    void showCounts();

    std::unique_ptr<GlPrograms> m_programs;
    std::unique_ptr<GlMeshCache> m_meshes;
    std::unique_ptr<GlMipmapPass> m_mipmaps;
    std::unique_ptr<GlTextureCache> m_textures;
    std::unique_ptr<GlFont> m_font;
    std::unique_ptr<GlStreamBuffer> m_stream;
    std::unique_ptr<GlMeshDrawer> m_meshDrawer;
    std::unique_ptr<GlOverlayDrawer> m_overlayDrawer;
    int m_width = 0;
    int m_height = 0;
    int m_drawCalls = 0;
    bool m_overdrawView = false;
    unsigned m_countTexture = 0; // the overdraw view's counts, read back from the frame
    glm::ivec2 m_countTextureSize{0};
    unsigned m_emptyVertexArray = 0; // for drawing from vertex indices alone
};

} // namespace sky

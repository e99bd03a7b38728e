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
class GlTextureCache;
class StartupPhases;
struct DrawList;

// Draws a frame's draw list with OpenGL 3.3 into the current context's back buffer, forward
// and in one pass per kind: opaque batches, projected shadows, then the blended overlay. The
// caller made the context and presents the frame after any screenshot.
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

    // The surface's drawable size changed.
    void resized(glm::ivec2 drawableSize);

private:
    GlRenderer(glm::ivec2 drawableSize, std::unique_ptr<GlPrograms> programs,
               std::unique_ptr<GlFont> font);

    std::unique_ptr<GlPrograms> m_programs;
    std::unique_ptr<GlMeshCache> m_meshes;
    std::unique_ptr<GlMipmapPass> m_mipmaps;
    std::unique_ptr<GlTextureCache> m_textures;
    std::unique_ptr<GlFont> m_font;
    std::unique_ptr<GlMeshDrawer> m_meshDrawer;
    std::unique_ptr<GlOverlayDrawer> m_overlayDrawer;
    int m_width = 0;
    int m_height = 0;
    int m_drawCalls = 0;
};

} // namespace sky

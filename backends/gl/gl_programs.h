#pragma once

#include "gl/gl_shader.h"

#include <memory>

namespace sky {

// Uniform locations a lit or unlit mesh program uses; -1 where it has none.
struct MeshUniforms {
    int viewProjection = -1;
    int cameraPosition = -1;
    int lightDirection = -1; // towards the light
    int lightColour = -1;
    int ambient = -1;
    int fog = -1; // start, end, on (0 or 1)
    int fogColour = -1;
    int colour = -1;
    int specularColour = -1;
    int shininess = -1;
    int bumpStrength = -1;
    int mainTransform = -1; // texture scale xy, offset zw
    int bumpTransform = -1;
};

struct QuadUniforms {
    int viewProjection = -1;
    int coverageOnly = -1; // the texture is a glyph atlas: red is coverage
};

struct FlatUniforms {
    int viewProjection = -1;
    int colour = -1;
};

// The programs that draw a frame's meshes and quads. Attribute locations are fixed in the
// sources: meshes 0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's world matrix;
// quads 0 position, 1 uv, 2 colour. Texture units: 0 main texture, 1 normal map.
struct GlProgramSet {
    // Counting: every fragment adds 1/255 to the colour it blends onto (with GL_ONE, GL_ONE),
    // whatever it would have shaded, so the frame shows how often each pixel was drawn.
    GlProgramSet(const GlProgramCache* cache, bool counting);

    bool valid() const;

    GlShader toon;       // "Customizado/Toon Bump Specular" without a normal map
    GlShader toonBumped; // and with one
    GlShader unlit;      // "Customizado/BG_Unlit_texture_color"
    GlShader flat;       // shadows and stencil marks: one colour
    GlShader quad;       // sprites, text, particles

    MeshUniforms toonUniforms;
    MeshUniforms toonBumpedUniforms;
    MeshUniforms unlitUniforms;
    FlatUniforms flatUniforms;
    QuadUniforms quadUniforms;
};

// The overdraw view's: the counting set, and the ramp that shows the counts in texture
// unit 0's red channel as heat.
struct GlOverdrawPrograms {
    explicit GlOverdrawPrograms(const GlProgramCache* cache);

    bool valid() const { return counting.valid() && ramp.valid(); }

    GlProgramSet counting;
    GlShader ramp;
};

// The GLSL programs of the renderer.
class GlPrograms {
public:
    explicit GlPrograms(const GlProgramCache* cache = nullptr);
    ~GlPrograms();

    bool valid() const;
    // Built the first time the overdraw view is asked for, not at every start, and compiled
    // afresh then: the program cache is only at hand while the renderer starts.
    const GlOverdrawPrograms& overdraw();

    GlProgramSet shading;
    GlShader mipmap; // sRGB texture levels, drawn from the level above; texture unit 0

private:
    std::unique_ptr<GlOverdrawPrograms> m_overdraw;
};

} // namespace sky

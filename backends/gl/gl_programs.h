#pragma once

#include "gl/gl_shader.h"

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
    int hasBump = -1;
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

// The GLSL programs of the renderer. Attribute locations are fixed in the sources: meshes
// 0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's world matrix; quads 0 position,
// 1 uv, 2 colour. Texture units: 0 main texture, 1 normal map.
class GlPrograms {
public:
    explicit GlPrograms(const GlProgramCache* cache = nullptr);

    bool valid() const;

    GlShader toon;   // "Customizado/Toon Bump Specular"
    GlShader unlit;  // "Customizado/BG_Unlit_texture_color"
    GlShader flat;   // shadows and stencil marks: one colour
    GlShader quad;   // sprites, text, particles
    GlShader mipmap; // sRGB texture levels, drawn from the level above; texture unit 0

    MeshUniforms toonUniforms;
    MeshUniforms unlitUniforms;
    FlatUniforms flatUniforms;
    QuadUniforms quadUniforms;
};

} // namespace sky

/*
 * Holds the GLSL sources and builds from them the programs for meshes, quads, texture levels and
 * the overdraw view. The three mesh programs share one vertex shader, so they take the same
 * attributes and instance matrix whichever of them draws. A counting set keeps the vertex shaders
 * and swaps in one fragment shader that only counts, so geometry lands where it would in the
 * shaded frame. Uniform locations are looked up once, right after the shaders are built, and
 * samplers get their texture units at the same time. The shading set and the mipmap program are
 * built with GlPrograms, while the overdraw programs wait for their first request.
 */
#include "gl/gl_programs.h"

#include <string>

namespace sky {

namespace {

// Meshes: positions to world with the instance matrix; normals with its cofactor, which is
// the inverse transpose up to scale and so survives non-uniform scaling.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in mat4 a_model;

uniform mat4 u_viewProjection;
uniform vec4 u_mainTransform;
uniform vec4 u_bumpTransform;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_bumpUv;
out vec4 v_colour;

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    mat3 m = mat3(a_model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    v_world = world.xyz;
    v_normal = cofactor * a_normal * handedness;
    v_uv = a_uv * u_mainTransform.xy + u_mainTransform.zw;
    v_bumpUv = a_uv * u_bumpTransform.xy + u_bumpTransform.zw;
    v_colour = vec4(pow(a_colour.rgb, vec3(2.2)), a_colour.a);
    gl_Position = u_viewProjection * world;
}
)";

// Toy-like toon shading: three soft bands of diffuse light, a hard specular spot, a faint
// rim that lifts silhouettes off the floor, linear fog; lit in linear light, written in sRGB.
// Built twice, with and without a normal map (BUMPED), so neither tests for it per pixel.
constexpr const char* kToonFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_bumpUv;
in vec4 v_colour;

uniform sampler2D u_mainTexture;
uniform sampler2D u_bumpTexture;
uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec3 u_fog;
uniform vec3 u_fogColour;
uniform vec4 u_colour;
uniform vec4 u_specularColour;
uniform float u_shininess;
uniform float u_bumpStrength;

layout(location = 0) out vec4 o_colour;

#ifdef BUMPED
vec3 bumped(vec3 n) {
    vec3 dpx = dFdx(v_world);
    vec3 dpy = dFdy(v_world);
    vec2 duvx = dFdx(v_bumpUv);
    vec2 duvy = dFdy(v_bumpUv);
    vec3 py = cross(dpy, n);
    vec3 px = cross(n, dpx);
    vec3 t = py * duvx.x + px * duvy.x;
    vec3 b = py * duvx.y + px * duvy.y;
    float size = max(dot(t, t), dot(b, b));
    if (size < 1e-12) {
        return n;
    }
    vec3 m = texture(u_bumpTexture, v_bumpUv).xyz * 2.0 - 1.0;
    m.xy *= u_bumpStrength;
    float s = inversesqrt(size);
    return normalize(t * s * m.x + b * s * m.y + n * m.z);
}
#endif

float toonRamp(float nDotL) {
    return 0.22 + 0.38 * smoothstep(-0.25, -0.15, nDotL) + 0.4 * smoothstep(0.3, 0.4, nDotL);
}

void main() {
    vec3 n = normalize(v_normal);
#ifdef BUMPED
    n = bumped(n);
#endif
    vec4 albedo = texture(u_mainTexture, v_uv) * u_colour * v_colour;
    vec3 toEye = normalize(u_cameraPosition - v_world);
    float nDotL = dot(n, u_lightDirection);
    vec3 light = u_ambient + u_lightColour * toonRamp(nDotL);

    vec3 halfway = normalize(u_lightDirection + toEye);
    float gloss = pow(max(dot(n, halfway), 0.0), max(u_shininess * 128.0, 1.0));
    float spot = smoothstep(0.4, 0.5, gloss) * step(0.0, nDotL);
    vec3 specular = u_specularColour.rgb * u_specularColour.a * u_lightColour * spot * 0.6;

    float rim = smoothstep(0.55, 1.0, 1.0 - max(dot(n, toEye), 0.0)) * 0.18;
    vec3 colour = albedo.rgb * light + specular + rim * (u_lightColour + u_ambient) * albedo.rgb;

    float fogAmount = u_fog.z * clamp((length(u_cameraPosition - v_world) - u_fog.x) /
                                      max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    colour = mix(colour, u_fogColour, fogAmount);
    o_colour = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), albedo.a);
}
)";

// Puts the define ahead of the toon source, where its #ifdef blocks can see it. The source has no
// #version line of its own; GLSL wants that line before any define, so it has to go in front of
// this text too. The string is built on the first call and the reference stays good afterwards.
const std::string& bumpedToonFragment() {
    static const std::string source = std::string("#define BUMPED 1\n") + kToonFragment;
    return source;
}

// Leaves out lights, fog and normals, but declares the same inputs as the toon shader because both
// follow kMeshVertex. That vertex shader turns vertex colours linear, and the last line here turns
// the result back: a vertex colour of 0.5 arrives as about 0.218 and, with a white texel and a
// white u_colour, is written as 0.5 again. Alpha skips the curve both ways.
constexpr const char* kUnlitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_bumpUv;
in vec4 v_colour;

uniform sampler2D u_mainTexture;
uniform vec4 u_colour;

layout(location = 0) out vec4 o_colour;

void main() {
    vec4 colour = texture(u_mainTexture, v_uv) * u_colour * v_colour;
    o_colour = vec4(pow(colour.rgb, vec3(1.0 / 2.2)), colour.a);
}
)";

// Reads only the position and the instance matrix, at the same locations as kMeshVertex; a mat4
// attribute fills four of them, 4 to 7. The matrices are multiplied in the same order as there,
// which keeps the rounding, and so the depth, close to that of the mesh itself.
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;

uniform mat4 u_viewProjection;

void main() {
    gl_Position = u_viewProjection * (a_model * vec4(a_position, 1.0));
}
)";

// Writes the colour as it is given, without the 1/2.2 curve, so the caller passes a value that is
// already encoded for the screen. A 0.5 here stays 0.5, where kUnlitFragment would turn it into
// about 0.73.
constexpr const char* kFlatFragment = R"(
uniform vec4 u_colour;

layout(location = 0) out vec4 o_colour;

void main() {
    o_colour = u_colour;
}
)";

// There is no model matrix: the corners come in world space, which lets unrelated quads share one
// draw call. The colour is passed on unchanged, unlike in kMeshVertex, and kQuadFragment still
// applies the 1/2.2 curve, so the vertices have to carry linear colours.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;

uniform mat4 u_viewProjection;

out vec2 v_uv;
out vec4 v_colour;

void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// With u_coverageOnly set, the texel becomes white with the red channel as its alpha, so the
// vertex colour alone tints a glyph: red 0.25 under a vertex alpha of 0.8 gives alpha 0.2. The
// switch is a uniform, so it holds for a whole draw call and glyphs cannot share a call with
// ordinary sprites.
constexpr const char* kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_colour;

uniform sampler2D u_mainTexture;
uniform float u_coverageOnly;

layout(location = 0) out vec4 o_colour;

void main() {
    vec4 texel = texture(u_mainTexture, v_uv);
    if (u_coverageOnly > 0.5) {
        texel = vec4(1.0, 1.0, 1.0, texel.r);
    }
    vec4 colour = texel * v_colour;
    o_colour = vec4(pow(colour.rgb, vec3(1.0 / 2.2)), colour.a);
}
)";

// One count per fragment: blended with GL_ONE, GL_ONE onto a cleared target, an 8-bit
// channel then holds how many fragments reached its pixel.
constexpr const char* kCountFragment = R"(
layout(location = 0) out vec4 o_colour;

void main() {
    o_colour = vec4(1.0 / 255.0);
}
)";

// One triangle over the whole viewport, from the vertex index alone.
constexpr const char* kFullViewVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each texel of the level below is the bilinear sample at the centre of its 2x2 block in the
// level above: exactly between four texels, so each weighs a quarter.
constexpr const char* kMipmapFragment = R"(
uniform sampler2D u_source;

layout(location = 0) out vec4 o_colour;

void main() {
    vec2 above = vec2(textureSize(u_source, 0));
    o_colour = textureLod(u_source, (floor(gl_FragCoord.xy) * 2.0 + 1.0) / above, 0.0);
}
)";

// Black for nothing drawn, then blue (once), green (twice), yellow, orange, red, magenta
// and violet; white for eight times and more. Fifths of full, so that 8 bits hold them
// exactly and tools can read the counts back.
constexpr const char* kOverdrawRampFragment = R"(
uniform sampler2D u_counts;

layout(location = 0) out vec4 o_colour;

const vec3 kRamp[9] = vec3[](vec3(0.0), vec3(0.2, 0.2, 0.8), vec3(0.2, 0.8, 0.2),
                             vec3(1.0, 1.0, 0.2), vec3(1.0, 0.6, 0.0), vec3(1.0, 0.2, 0.2),
                             vec3(0.8, 0.2, 0.8), vec3(0.6, 0.4, 1.0), vec3(1.0));

void main() {
    float count = texelFetch(u_counts, ivec2(gl_FragCoord.xy), 0).r * 255.0;
    o_colour = vec4(kRamp[min(int(count + 0.5), 8)], 1.0);
}
)";

// Asks for the full list of names whatever the program is. A name the program lacks gives -1, and
// GL ignores a uniform set at -1, so the same code can feed the toon, unlit and counting programs
// without asking which one is bound.
MeshUniforms meshUniforms(const GlShader& shader) {
    MeshUniforms u;
    u.viewProjection = shader.uniform("u_viewProjection");
    u.cameraPosition = shader.uniform("u_cameraPosition");
    u.lightDirection = shader.uniform("u_lightDirection");
    u.lightColour = shader.uniform("u_lightColour");
    u.ambient = shader.uniform("u_ambient");
    u.fog = shader.uniform("u_fog");
    u.fogColour = shader.uniform("u_fogColour");
    u.colour = shader.uniform("u_colour");
    u.specularColour = shader.uniform("u_specularColour");
    u.shininess = shader.uniform("u_shininess");
    u.bumpStrength = shader.uniform("u_bumpStrength");
    u.mainTransform = shader.uniform("u_mainTransform");
    u.bumpTransform = shader.uniform("u_bumpTransform");
    // A sampler can only be set on a linked program, and keeps its unit from then on. A failed
    // build is passed over here and shows up in GlProgramSet::valid().
    if (shader.valid()) {
        shader.bindSampler("u_mainTexture", 0);
        shader.bindSampler("u_bumpTexture", 1);
    }
    return u;
}

} // namespace

// Members are initialised in the order the header declares them, not the order written here. The
// shaders must stay declared ahead of the uniform structs, or the lookups would read shaders that
// are not built yet. When counting, toon, toonBumped and unlit come from the same two sources but
// remain separate members, so drawing code picks a program just as it does for shading.
GlProgramSet::GlProgramSet(const GlProgramCache* cache, bool counting)
    : toon(counting ? "toon, counting" : "Customizado/Toon Bump Specular", kMeshVertex,
           counting ? kCountFragment : kToonFragment, cache),
      toonBumped(counting ? "toon bumped, counting" : "Customizado/Toon Bump Specular, bumped",
                 kMeshVertex, counting ? kCountFragment : bumpedToonFragment(), cache),
      unlit(counting ? "unlit, counting" : "Customizado/BG_Unlit_texture_color", kMeshVertex,
            counting ? kCountFragment : kUnlitFragment, cache),
      flat(counting ? "flat colour, counting" : "flat colour", kFlatVertex,
           counting ? kCountFragment : kFlatFragment, cache),
      quad(counting ? "quads, counting" : "quads", kQuadVertex,
           counting ? kCountFragment : kQuadFragment, cache),
      toonUniforms(meshUniforms(toon)), toonBumpedUniforms(meshUniforms(toonBumped)),
      unlitUniforms(meshUniforms(unlit)), flatUniforms{flat.uniform("u_viewProjection"),
                                                       flat.uniform("u_colour")},
      quadUniforms{quad.uniform("u_viewProjection"), quad.uniform("u_coverageOnly")} {
    // meshUniforms() does not handle this program, so its sampler gets its unit here.
    if (quad.valid()) {
        quad.bindSampler("u_mainTexture", 0);
    }
}

// One failed program makes the whole set invalid; there is no falling back from one shader to
// another.
bool GlProgramSet::valid() const {
    return toon.valid() && toonBumped.valid() && unlit.valid() && flat.valid() && quad.valid();
}

// The ramp fetches by pixel position without filtering, so the counts texture must line up with
// the viewport pixel for pixel. Three fragments leave 3/255, which reads back as 3 and shows
// yellow; 12 is clamped to index 8, white.
GlOverdrawPrograms::GlOverdrawPrograms(const GlProgramCache* cache)
    : counting(cache, true), ramp("overdraw ramp", kFullViewVertex, kOverdrawRampFragment, cache) {
    if (ramp.valid()) {
        ramp.bindSampler("u_counts", 0);
    }
}

// The mipmap shader samples lod 0, which GL counts from the texture's base level, so drawing level
// 3 from level 2 of one texture needs the base level at 2. Going from 8 texels to 4, pixel 3
// samples at (3 * 2 + 1) / 8 = 0.875, midway between texels 6 and 7.
GlPrograms::GlPrograms(const GlProgramCache* cache)
    : shading(cache, false), mipmap("mipmaps", kFullViewVertex, kMipmapFragment, cache) {
    if (mipmap.valid()) {
        mipmap.bindSampler("u_source", 0);
    }
}

GlPrograms::~GlPrograms() = default;

// Says nothing of the overdraw programs, which may not exist yet; they have a valid() of their
// own.
bool GlPrograms::valid() const {
    return shading.valid() && mipmap.valid();
}

// The first call creates GL programs, so it needs a current context. The set is never replaced, so
// the reference lasts as long as this object; a set that failed to build is kept as well and not
// tried again.
const GlOverdrawPrograms& GlPrograms::overdraw() {
    if (!m_overdraw) {
        m_overdraw = std::make_unique<GlOverdrawPrograms>(nullptr);
    }
    return *m_overdraw;
}

} // namespace sky

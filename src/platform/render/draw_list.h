#pragma once

#include "core/types.h"
#include "platform/render/blend_mode.h"
#include "platform/render/particle.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_style.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Mesh;
class Texture;

// The draw list is all a device sees of a frame: plain values, plus pointers to meshes and
// textures, which never change once built and which the scene holds while the frame is
// drawn.

// What the camera sees this frame.
struct CameraView {
    Mat4 view{1.0f};       // world to camera space (+Z forward)
    Mat4 projection{1.0f}; // camera space to OpenGL clip space
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{kForward};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int pixelWidth = 1280;
    int pixelHeight = 720;
    bool orthographic = false;
};

// The light that shades lit materials.
struct LightView {
    Vec3 direction{0.0f, -1.0f, 0.0f}; // where it shines, normalised
    Color colour{};
    float intensity = 1.0f;
};

// A material's values as shading reads them this frame, taken once per material drawn.
// Texture transforms are (scale.x, scale.y, offset.x, offset.y).
struct MaterialView {
    bool lit = false; // toon-lit with specular and bump; else texture × colour
    BlendMode blend = BlendMode::Opaque;
    Color colour{};
    const Texture* mainTexture = nullptr; // null: white
    Vec4 mainTransform{1.0f, 1.0f, 0.0f, 0.0f};
    // Read only when lit.
    Color specularColour{};
    float shininess = 0.0f;
    float bumpStrength = 0.0f;
    const Texture* bumpMap = nullptr; // null: flat, also for a map whose normals are all flat
    Vec4 bumpTransform{1.0f, 1.0f, 0.0f, 0.0f};
};

// Repeats of one sub-mesh with one material: one instanced draw.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t material = 0; // into DrawList::materials
    std::uint32_t subMesh = 0;
    int sortingOrder = 0;
    bool receiveShadows = true;
    std::uint32_t firstInstance = 0; // into DrawList::instances (world matrices)
    std::uint32_t instanceCount = 0;
    float depth = 0.0f; // camera depth of the nearest instance's centre
};

// Caster meshes already flattened onto a receiver: their instances are complete world
// matrices (projection × caster), drawn in the pass's shadow colour.
struct ShadowBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t firstInstance = 0; // into DrawList::instances
    std::uint32_t instanceCount = 0;
};

// One receiver's shadows: mark the receiver mesh (e.g. in the stencil), then draw the
// batches only there, each pixel blended once, so overlapping shadows do not darken twice.
// Nothing of the pass falls outside `screenBounds`, so marking can stop at its edges.
struct ShadowPass {
    const Mesh* receiverMesh = nullptr;
    Mat4 receiverWorld{1.0f};
    Color colour{0.0f, 0.0f, 0.0f, 0.5f}; // "_ShadowColor", alpha × the light's shadow strength
    std::uint32_t firstBatch = 0;         // into DrawList::shadowBatches
    std::uint32_t batchCount = 0;
    // The flattened casters' extent in normalised device coordinates: min x, min y, max x,
    // max y, clamped to the view (-1 to 1).
    Vec4 screenBounds{-1.0f, -1.0f, 1.0f, 1.0f};
};

// A flat picture, alpha blended: texture × colour over the quad.
struct SpriteQuad {
    // World space, in the order bottom-left, bottom-right, top-right, top-left; the texture
    // spans them from (0,0) to (1,1).
    std::array<Vec3, 4> corners{};
    Color colour{};
    const Texture* texture = nullptr; // null: solid colour
};

// A block of text in the XY plane of `world`, read from its -Z side, for the device to lay
// out at the size it has on screen.
struct TextRun {
    Mat4 world{1.0f};
    Color colour{};
    float characterSize = 0.1f; // height of a line in units of `world`
    float lineSpacing = 1.0f;   // multiple of the line height
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::UpperLeft;
    std::uint32_t firstChar = 0; // into DrawList::text, UTF-8, '\n' breaks lines
    std::uint32_t charCount = 0;
    Vec2 room{0.0f, 0.0f}; // in units of `world`; 0 unbounded: a block too big is drawn smaller
};

// One system's live particles.
struct ParticleRun {
    const Texture* texture = nullptr;      // null: a soft round dot
    BlendMode blend = BlendMode::Additive; // Additive or AlphaBlend
    std::uint32_t first = 0;               // into DrawList::particles
    std::uint32_t count = 0;
};

enum class OverlayKind { Mesh, Sprite, Text, Particles };

// Something blended over the opaque scene. Items come sorted: drawing order ascending,
// then far to near.
struct OverlayItem {
    OverlayKind kind = OverlayKind::Mesh;
    std::uint32_t index = 0; // into transparent, sprites, texts or particleRuns
    int sortingOrder = 0;
    float depth = 0.0f;
};

// Everything the device needs for one frame, rebuilt by RenderScene::buildDrawList into the
// same buffers each frame. Draw in this order: clear to settings.clearColour, opaque,
// shadows, overlay.
struct DrawList {
    bool hasCamera = false;
    CameraView camera;
    RenderSettings settings; // fog, ambient light and clear colour
    bool hasLight = false;   // none: ambient only
    LightView light;

    std::vector<MaterialView> materials;
    std::vector<Mat4> instances;
    // Grouped by shader, material and mesh, frustum-culled, and drawn in drawing order, then
    // near to far, so that what hides others is drawn first and hidden pixels are not shaded.
    std::vector<MeshBatch> opaque;
    // Ordered through `overlay`: neighbours there that draw alike are one batch, the
    // others joined to it left with no instances.
    std::vector<MeshBatch> transparent;
    std::vector<ShadowPass> shadows;
    std::vector<ShadowBatch> shadowBatches;
    std::vector<SpriteQuad> sprites;
    std::vector<TextRun> texts;
    std::string text; // what the text runs show, end to end
    std::vector<ParticleRun> particleRuns;
    std::vector<Particle> particles;
    std::vector<OverlayItem> overlay;

    std::string_view textOf(const TextRun& run) const {
        return std::string_view(text).substr(run.firstChar, run.charCount);
    }
    void clear();
};

} // namespace sky

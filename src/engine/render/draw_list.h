#pragma once

#include "core/types.h"

#include <cstdint>
#include <vector>

namespace sky {

class Light;
class Material;
class Mesh;
class ParticleSystem;
class ShadowReceiver;
class SpriteRenderer;
class TextLabel;
struct RenderSettings;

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

// Repeats of one sub-mesh with one material: one instanced draw.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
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
struct ShadowPass {
    const ShadowReceiver* receiver = nullptr;
    const Mesh* receiverMesh = nullptr;
    Mat4 receiverWorld{1.0f};
    const Material* material = nullptr;
    Color colour{0.0f, 0.0f, 0.0f, 0.5f}; // "_ShadowColor", alpha × the light's shadow strength
    std::uint32_t firstBatch = 0;         // into DrawList::shadowBatches
    std::uint32_t batchCount = 0;
};

enum class OverlayKind { Mesh, Sprite, Label, Particles };

// Something blended over the opaque scene. Items come sorted: drawing order ascending,
// then far to near.
struct OverlayItem {
    OverlayKind kind = OverlayKind::Mesh;
    std::uint32_t index = 0; // into transparent, sprites, labels or particleSystems
    int sortingOrder = 0;
    float depth = 0.0f;
};

// Everything the device needs for one frame, rebuilt by RenderScene::buildDrawList into the
// same buffers each frame. Draw in this order: clear to settings->clearColour, opaque,
// shadows, overlay.
struct DrawList {
    bool hasCamera = false;
    CameraView camera;
    const RenderSettings* settings = nullptr;
    const Light* mainLight = nullptr; // null: ambient only

    std::vector<Mat4> instances;
    std::vector<MeshBatch> opaque;      // grouped by shader, material, mesh; frustum-culled
    std::vector<MeshBatch> transparent; // one instance each, ordered through `overlay`
    std::vector<ShadowPass> shadows;
    std::vector<ShadowBatch> shadowBatches;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const TextLabel*> labels;
    std::vector<const ParticleSystem*> particleSystems;
    std::vector<OverlayItem> overlay;

    void clear();
};

} // namespace sky

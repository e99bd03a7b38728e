#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/render_settings.h"

#include <cstdint>
#include <vector>

namespace sky {

class Camera;
class Light;
class LightProjector;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class ShadowReceiver;
class SpriteRenderer;
class TextLabel;

// The world's registry of everything that draws: components add themselves when they are
// enabled on an active object and leave when disabled, so the lists hold only live ones,
// in the order they came. Meshes and particle systems, which pools enable and disable by
// the hundred, leave at once: the place is emptied, passed over, and closed up now and then.
class RenderScene {
public:
    RenderScene();

    RenderSettings& settings() { return m_settings; }
    const RenderSettings& settings() const { return m_settings; }

    // The pixel size that cameras convert with when no window reports one.
    int viewportWidth() const { return m_viewportWidth; }
    int viewportHeight() const { return m_viewportHeight; }
    void setViewportSize(int width, int height); // non-positive sizes ignored

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(TextLabel& label) { m_labels.push_back(&label); }
    void remove(TextLabel& label);
    void add(SpriteRenderer& sprite) { m_sprites.push_back(&sprite); }
    void remove(SpriteRenderer& sprite);
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void add(LightProjector& projector) { m_projectors.push_back(&projector); }
    void remove(LightProjector& projector);
    void add(ShadowReceiver& receiver) { m_receivers.push_back(&receiver); }
    void remove(ShadowReceiver& receiver);
    void add(Light& light) { m_lights.push_back(&light); }
    void remove(Light& light);
    void add(Camera& camera) { m_cameras.push_back(&camera); }
    void remove(Camera& camera);

    const std::vector<TextLabel*>& labels() const { return m_labels; }
    const std::vector<SpriteRenderer*>& sprites() const { return m_sprites; }
    const std::vector<LightProjector*>& projectors() const { return m_projectors; }
    const std::vector<ShadowReceiver*>& receivers() const { return m_receivers; }
    const std::vector<Light*>& lights() const { return m_lights; }
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    Light* mainLight() const; // the first enabled light

    // Once a frame, just before the frame is drawn, with the scaled frame time. With
    // drawnEveryFrame set (a device draws the world) every system is brought up to date
    // here; otherwise only the clock moves, and a system catches up with it when the game
    // or a draw list looks at it, so effects nobody sees cost nothing.
    void stepParticles(float dt);
    double particleTime() const { return m_particleTime; }
    void setDrawnEveryFrame(bool drawn) { m_drawnEveryFrame = drawn; }

    // The frame as `camera` sees it (no camera: an empty list with only the settings and
    // the light).
    const DrawList& buildDrawList(const Camera* camera);
    const DrawList& drawList() const { return m_drawList; }
    // The list points into the meshes, materials and textures of what drew: a scene that
    // goes away takes the list with it, so nothing reads it after they are freed.
    void forgetDrawList();

private:
    template <class T> static void addListed(std::vector<T*>& list, T& item);
    template <class T> static void removeListed(std::vector<T*>& list, std::size_t& holes, T& item);
    template <class T> static void closeUp(std::vector<T*>& list, std::size_t& holes);
    void closeUpLists();
    void collectMeshes();
    void addMeshBatches();
    void collectShadows();
    float collectCasters(const ShadowReceiver& receiver);
    Vec4 shadowScreenBounds() const;
    void collectOverlay();
    void joinTransparentRuns();
    std::uint32_t materialIndex(const Material& material);
    float depthOf(Vec3 world) const;

    RenderSettings m_settings;
    int m_viewportWidth = 1280;
    int m_viewportHeight = 720;
    double m_particleTime = 0.0;
    bool m_drawnEveryFrame = false;

    std::vector<MeshRenderer*> m_meshRenderers; // with empty places, m_meshHoles of them
    std::size_t m_meshHoles = 0;
    std::vector<TextLabel*> m_labels;
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<ParticleSystem*> m_particleSystems; // with m_particleHoles empty places
    std::size_t m_particleHoles = 0;
    std::vector<LightProjector*> m_projectors;
    std::vector<ShadowReceiver*> m_receivers;
    std::vector<Light*> m_lights;
    std::vector<Camera*> m_cameras;

    // One visible (renderer, sub-mesh, material) before grouping.
    struct PendingDraw {
        Mat4 world;
        const MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        std::uint32_t subMesh;
        float depth;
    };
    // One caster flattened onto the receiver being collected.
    struct PendingShadow {
        Mat4 world;
        const Mesh* mesh;
    };
    std::vector<PendingDraw> m_pending;
    std::vector<PendingShadow> m_pendingShadows;
    std::vector<MeshRenderer*> m_casters;
    std::vector<const Material*> m_materialsTaken; // this frame's, as in the draw list
    std::vector<Mat4> m_blendedInstances;          // in the overlay's order
    DrawList m_drawList;
};

} // namespace sky

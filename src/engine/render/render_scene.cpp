/*
 * Keeps the lists of what a world can draw and flattens them, for one camera, into batches that
 * point by index into shared arrays of matrices, particles and text. Mesh renderers and particle
 * systems leave a null in their list when removed, so loops over those two lists must test for it;
 * stepParticles closes the gaps and moves the particle clock. buildDrawList fills the camera
 * first, since culling and depths read it, then runs its passes in a fixed order. The result and
 * the scratch lists are members reused from frame to frame.
 */
#include "engine/render/render_scene.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_projector.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shadow_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <tuple>

namespace sky {

namespace {

// Erasing keeps the order of the rest, which mainLight depends on. An item that is not listed is
// left alone.
template <class T> void removeFrom(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) {
        list.erase(it);
    }
}

// The six planes of the view volume, pointing inwards (Gribb and Hartmann).
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
    // glm stores columns, so the transpose makes m[0] to m[3] the rows that yield clip x, y, z and
    // w. The plane m[3] + m[0] then says w + x >= 0, the left edge of the view.
    const Mat4 m = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1],
                               m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& p : planes) {
        // With a normal of length one the plane gives distances in world units, which
        // sphereVisible compares with a radius.
        p /= glm::length(Vec3(p));
    }
    return planes;
}

// One plane with the whole sphere behind it is enough to reject. A sphere near a corner of the
// volume can pass while out of view, which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

// The length of a column is how far that local axis is stretched. The bounding sphere must grow by
// the largest: a scale of 1, 1, 3 triples the radius.
float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

Vec4 textureTransform(const Material& material, std::string_view slot) {
    const Vec2 scale = material.textureScale(slot);
    const Vec2 offset = material.textureOffset(slot);
    return {scale.x, scale.y, offset.x, offset.y};
}

// The view holds bare texture pointers and keeps no texture alive itself. An unlit material leaves
// the specular and bump fields at their defaults.
MaterialView viewOf(const Material& material) {
    MaterialView view;
    view.lit = material.shader().lit();
    view.blend = material.blendMode();
    view.colour = material.colour();
    view.mainTexture = material.mainTexture().get();
    view.mainTransform = textureTransform(material, Material::kMainTexture);
    if (view.lit) {
        view.specularColour = material.getColour("_SpecColor");
        view.shininess = material.getFloat(Material::kShininess);
        view.bumpStrength = material.getFloat("_BumpStrength");
        const Texture* bumpMap = material.getTexture(Material::kBumpMap).get();
        // A map whose normals are all flat is passed on as no map.
        view.bumpMap = bumpMap && !bumpMap->flatNormals() ? bumpMap : nullptr;
        view.bumpTransform = textureTransform(material, Material::kBumpMap);
    }
    return view;
}

Vec3 spritePoint(const Mat4& world, Vec2 local) {
    return Vec3(world * Vec4(local, 0.0f, 1.0f));
}

} // namespace

RenderScene::RenderScene() {
    m_meshRenderers.reserve(1024);
    m_labels.reserve(128);
    m_sprites.reserve(128);
    m_particleSystems.reserve(256);
    m_projectors.reserve(32);
    m_receivers.reserve(8);
    m_lights.reserve(8);
    m_cameras.reserve(4);
    m_materialsTaken.reserve(64);
    m_blendedInstances.reserve(256);
    // The draw list as large as an arena's busiest moment makes it, so that the rising
    // peaks of a round (its particles above all) do not grow it frame after frame.
    m_pending.reserve(1024);
    m_drawList.instances.reserve(1024);
    m_drawList.opaque.reserve(256);
    m_drawList.particleRuns.reserve(512);
    m_drawList.particles.reserve(4096);
    m_drawList.overlay.reserve(1024);
}

void RenderScene::setViewportSize(int width, int height) {
    // A size with a zero or negative side is ignored and the last usable one stays, so later
    // divisions by the height have something to work with.
    if (width > 0 && height > 0) {
        m_viewportWidth = width;
        m_viewportHeight = height;
    }
}

template <class T> void RenderScene::addListed(std::vector<T*>& list, T& item) {
    // Read before the push, the size is the index the item is about to get. removeListed uses it
    // to find the item without a search.
    item.m_renderSlot = list.size();
    list.push_back(&item);
}

template <class T>
void RenderScene::removeListed(std::vector<T*>& list, std::size_t& holes, T& item) {
    // The slot alone proves nothing: it may be a default or belong to an earlier stay. Checking
    // that it still holds this item makes a second removal, or one without an add, do nothing and
    // keeps the hole count right.
    if (item.m_renderSlot < list.size() && list[item.m_renderSlot] == &item) {
        list[item.m_renderSlot] = nullptr;
        ++holes;
    }
}

// In the order they came, as if each had been taken out as it left. Once the empty places
// are an eighth of the list: a frame passes over a few empty places for less than a
// close-up costs.
template <class T> void RenderScene::closeUp(std::vector<T*>& list, std::size_t& holes) {
    // With 80 places, 10 holes are still left alone (80 <= 80) and the 11th triggers the closing.
    // An empty list returns here too.
    if (holes * 8 <= list.size()) {
        return;
    }
    holes = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* item = list[i];
        // kept counts only non-null items, because the null test comes first. From A, null, B, A
        // stays at 0 untouched, while B moves from 2 to 1 and has its slot rewritten to match; the
        // list then shrinks to two.
        if (item && kept++ != i) {
            item->m_renderSlot = kept - 1;
            list[kept - 1] = item;
        }
    }
    list.resize(kept);
}

void RenderScene::closeUpLists() {
    closeUp(m_meshRenderers, m_meshHoles);
    closeUp(m_particleSystems, m_particleHoles);
}

void RenderScene::add(MeshRenderer& renderer) {
    addListed(m_meshRenderers, renderer);
}
void RenderScene::remove(MeshRenderer& renderer) {
    removeListed(m_meshRenderers, m_meshHoles, renderer);
}
void RenderScene::remove(TextLabel& label) {
    removeFrom(m_labels, label);
}
void RenderScene::remove(SpriteRenderer& sprite) {
    removeFrom(m_sprites, sprite);
}
void RenderScene::add(ParticleSystem& system) {
    addListed(m_particleSystems, system);
}
void RenderScene::remove(ParticleSystem& system) {
    removeListed(m_particleSystems, m_particleHoles, system);
}
void RenderScene::remove(LightProjector& projector) {
    removeFrom(m_projectors, projector);
}
void RenderScene::remove(ShadowReceiver& receiver) {
    removeFrom(m_receivers, receiver);
}
void RenderScene::remove(Light& light) {
    removeFrom(m_lights, light);
}
void RenderScene::remove(Camera& camera) {
    removeFrom(m_cameras, camera);
}

// The first light in the list is the main one. When it leaves, the next in order takes over.
Light* RenderScene::mainLight() const {
    return m_lights.empty() ? nullptr : m_lights.front();
}

void RenderScene::stepParticles(float dt) {
    closeUpLists(); // every frame, drawn or not, so the empty places never pile up
    // A negative step counts as zero, so the clock never runs backwards. When the systems are not
    // stepped below, they catch up to this clock once something reads them.
    m_particleTime += double(std::max(dt, 0.0f));
    if (m_drawnEveryFrame) {
        // The systems lie apart on the heap: fetching the next one while this one steps
        // hides most of the wait for it.
        const std::size_t count = m_particleSystems.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 1 < count) {
                // A prefetch is only a hint and does not fault, so the next place may be null.
                __builtin_prefetch(m_particleSystems[i + 1]);
            }
            if (ParticleSystem* system = m_particleSystems[i]) {
                system->catchUp(m_particleTime);
            }
        }
    }
}

// The two are cleared together because materialIndex uses one index for both: an entry surviving
// in just one would pair batches with the wrong material.
void RenderScene::forgetDrawList() {
    m_drawList.clear();
    m_materialsTaken.clear();
}

// The reference is to a member, so the next build or forgetDrawList changes what the caller holds.
// Without a camera the list carries only the settings and the light.
const DrawList& RenderScene::buildDrawList(const Camera* camera) {
    forgetDrawList();
    m_drawList.settings = m_settings;
    if (const Light* light = mainLight()) {
        m_drawList.hasLight = true;
        m_drawList.light = {light->direction(), light->colour, light->intensity};
    }
    if (!camera) {
        return m_drawList;
    }
    CameraView& view = m_drawList.camera;
    view.view = camera->viewMatrix();
    view.projection = camera->projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = camera->transform().position();
    // At length one, depthOf gives a distance in world units.
    view.forward = glm::normalize(camera->transform().forward());
    view.nearClip = camera->nearClip;
    view.farClip = camera->farClip;
    view.pixelWidth = camera->pixelWidth();
    view.pixelHeight = camera->pixelHeight();
    view.orthographic = camera->orthographic;
    m_drawList.hasCamera = true;

    // collectMeshes leaves the opaque draws pending for addMeshBatches and must be the first to
    // add instances. collectOverlay comes last, as it sorts the blended meshes in among the
    // sprites, texts and particles.
    collectMeshes();
    addMeshBatches();
    collectShadows();
    collectOverlay();
    return m_drawList;
}

// A frame draws a handful of materials, mostly one after another: the search is short.
std::uint32_t RenderScene::materialIndex(const Material& material) {
    // Searching from the newest finds a repeated material at once. The test comes before the
    // decrement, so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = m_materialsTaken.size(); i-- > 0;) {
        if (m_materialsTaken[i] == &material) {
            return std::uint32_t(i);
        }
    }
    m_materialsTaken.push_back(&material);
    m_drawList.materials.push_back(viewOf(material));
    return std::uint32_t(m_drawList.materials.size() - 1);
}

// Measured along the view direction, not straight to the point: things side by side share a depth,
// and those behind the camera have a negative one.
float RenderScene::depthOf(Vec3 world) const {
    const CameraView& view = m_drawList.camera;
    return glm::dot(world - view.position, view.forward);
}

void RenderScene::collectMeshes() {
    m_pending.clear();
    const std::array<Vec4, 6> planes = frustumPlanes(m_drawList.camera.viewProjection);
    for (const MeshRenderer* renderer : m_meshRenderers) {
        if (!renderer || !renderer->visible()) {
            continue;
        }
        // The mesh is dereferenced without a test, so visible() must be true only for a renderer
        // that has one.
        const Mesh& mesh = *renderer->mesh();
        const Mat4 world = renderer->transform().localToWorldMatrix();
        const Vec3 centre = Vec3(world * Vec4(mesh.bounds().center(), 1.0f));
        if (!sphereVisible(planes, centre, mesh.bounds().radius() * largestScale(world))) {
            continue;
        }
        const float depth = depthOf(centre);
        const auto& materials = renderer->sharedMaterials();
        const std::uint32_t lastSubMesh = std::uint32_t(mesh.subMeshes().size() - 1);
        for (std::size_t k = 0; k < materials.size(); ++k) {
            const Material* material = materials[k].get();
            if (!material) {
                continue;
            }
            // Materials beyond the last submesh draw that submesh again: with two submeshes, the
            // third material (k = 2) goes over submesh 1. Submeshes without a material are not
            // drawn.
            const std::uint32_t subMesh = std::min(std::uint32_t(k), lastSubMesh);
            if (material->blendMode() == BlendMode::Opaque) {
                m_pending.push_back({world, renderer, &mesh, material, subMesh, depth});
                continue;
            }
            // A blended mesh starts as a batch of its own with one instance, since its place
            // depends on its depth. Both indices are sizes read before the matching push.
            const auto index = std::uint32_t(m_drawList.transparent.size());
            m_drawList.transparent.push_back(
                {&mesh, materialIndex(*material), subMesh, renderer->sortingOrder(),
                 renderer->receiveShadows(), std::uint32_t(m_drawList.instances.size()), 1, depth});
            m_drawList.instances.push_back(world);
            m_drawList.overlay.push_back(
                {OverlayKind::Mesh, index, renderer->sortingOrder(), depth});
        }
    }
}

// Equal keys become one instanced batch; drawing order first, then the state changes that
// cost the device most.
void RenderScene::addMeshBatches() {
    // The sort and the batch split below must use the same key, or equal draws would not lie side
    // by side and a batch would break into several.
    const auto key = [](const PendingDraw& d) {
        return std::make_tuple(d.renderer->sortingOrder(), d.material->shader().kind(),
                               d.material->id(), d.mesh->id(), d.subMesh,
                               d.renderer->receiveShadows());
    };
    std::sort(m_pending.begin(), m_pending.end(),
              [&](const PendingDraw& a, const PendingDraw& b) { return key(a) < key(b); });
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const PendingDraw& d = m_pending[i];
        // A new batch opens with a count of 0, and the draw that opened it is counted just below
        // like the rest. Its instances follow one another because nothing else is appended in this
        // loop.
        if (i == 0 || key(m_pending[i - 1]) != key(d)) {
            m_drawList.opaque.push_back({d.mesh, materialIndex(*d.material), d.subMesh,
                                         d.renderer->sortingOrder(), d.renderer->receiveShadows(),
                                         std::uint32_t(m_drawList.instances.size()), 0, d.depth});
        }
        MeshBatch& batch = m_drawList.opaque.back();
        ++batch.instanceCount;
        // A batch is as near as its nearest instance.
        batch.depth = std::min(batch.depth, d.depth);
        m_drawList.instances.push_back(d.world);
    }
    // Ties keep the grouped order (a batch's instances are its place in it); a stable sort
    // would take a buffer from the heap every frame.
    std::sort(m_drawList.opaque.begin(), m_drawList.opaque.end(),
              [](const MeshBatch& a, const MeshBatch& b) {
                  // Within a sorting order the nearest batch goes first. Only the batches move;
                  // the matrices stay where firstInstance points.
                  return std::tie(a.sortingOrder, a.depth, a.firstInstance) <
                         std::tie(b.sortingOrder, b.depth, b.firstInstance);
              });
}

// Returns the shadow strength of the first light that casts onto the receiver, 0 if none.
float RenderScene::collectCasters(const ShadowReceiver& receiver) {
    m_pendingShadows.clear();
    float strength = 0.0f;
    for (const LightProjector* projector : m_projectors) {
        if (!projector->casting()) {
            continue;
        }
        if (m_pendingShadows.empty()) {
            // Set again until some caster has been found, so a light with nothing to cast does not
            // decide the strength. If the first light with casters has 0.8 and a second has 0.5,
            // both shadows use 0.8.
            strength = projector->light->shadowStrength;
        }
        const Mat4 flatten = receiver.projection(projector->light->direction());
        m_casters.clear();
        projector->target->sceneObject().getComponentsInChildren(m_casters);
        for (const MeshRenderer* caster : m_casters) {
            if (caster->castShadows() && caster->visible()) {
                m_pendingShadows.push_back(
                    {flatten * caster->transform().localToWorldMatrix(), caster->mesh().get()});
            }
        }
    }
    return strength;
}

// Where the pending shadows can land on screen: their meshes' boxes, flattened, projected.
// A box reaching behind the camera could land anywhere.
Vec4 RenderScene::shadowScreenBounds() const {
    const Mat4& viewProjection = m_drawList.camera.viewProjection;
    // The box starts inside out, so the first corner on screen sets it. If all corners lie at x =
    // 1.7, low stays at 1 and high is clamped to 1, leaving no width.
    Vec2 low(1.0f);
    Vec2 high(-1.0f);
    for (const PendingShadow& s : m_pendingShadows) {
        const Bounds& box = s.mesh->bounds();
        const Mat4 toClip = viewProjection * s.world;
        // The bits of the number pick the sides: corner 5 is binary 101, so max x, min y and max
        // z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? box.max.x : box.min.x,
                             (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z);
            const Vec4 clip = toClip * Vec4(local, 1.0f);
            // This must come before the division, which would mirror a point behind the camera to
            // a false place. One such corner makes the bounds the whole screen.
            if (clip.w <= 1e-6f) {
                return {-1.0f, -1.0f, 1.0f, 1.0f};
            }
            const Vec2 ndc = Vec2(clip) / clip.w;
            low = glm::min(low, ndc);
            high = glm::max(high, ndc);
        }
    }
    low = glm::clamp(low, Vec2(-1.0f), Vec2(1.0f));
    high = glm::clamp(high, Vec2(-1.0f), Vec2(1.0f));
    return {low.x, low.y, high.x, high.y};
}

void RenderScene::collectShadows() {
    for (const ShadowReceiver* receiver : m_receivers) {
        if (!receiver->receiving()) {
            continue;
        }
        const float strength = collectCasters(*receiver);
        // Leaving before anything is pushed means that a pass in the list has at least one batch.
        if (m_pendingShadows.empty()) {
            continue;
        }
        // Grouping by mesh lets the loop below open a batch just where the mesh changes.
        std::sort(m_pendingShadows.begin(), m_pendingShadows.end(),
                  [](const PendingShadow& a, const PendingShadow& b) {
                      return a.mesh->id() < b.mesh->id();
                  });
        Color colour = receiver->material->getColour(Material::kShadowColour);
        colour.a *= strength;
        m_drawList.shadows.push_back({receiver->meshTree.get(), receiver->meshToWorld(), colour,
                                      std::uint32_t(m_drawList.shadowBatches.size()), 0,
                                      shadowScreenBounds()});
        // The reference stays valid because nothing more is added to the passes while it is in
        // use.
        ShadowPass& pass = m_drawList.shadows.back();
        for (std::size_t i = 0; i < m_pendingShadows.size(); ++i) {
            const PendingShadow& s = m_pendingShadows[i];
            if (i == 0 || m_pendingShadows[i - 1].mesh != s.mesh) {
                m_drawList.shadowBatches.push_back(
                    {s.mesh, std::uint32_t(m_drawList.instances.size()), 0});
                ++pass.batchCount;
            }
            ++m_drawList.shadowBatches.back().instanceCount;
            m_drawList.instances.push_back(s.world);
        }
    }
}

void RenderScene::collectOverlay() {
    DrawList& list = m_drawList;
    for (const SpriteRenderer* sprite : m_sprites) {
        if (!sprite->visible()) {
            continue;
        }
        // The index is the size of the sprite list before its push, so the item and its sprite
        // must be added as a pair. Texts and particle runs follow the same rule.
        list.overlay.push_back({OverlayKind::Sprite, std::uint32_t(list.sprites.size()),
                                sprite->sortingOrder, depthOf(sprite->transform().position())});
        const Mat4 world = sprite->worldMatrix();
        list.sprites.push_back({{spritePoint(world, {0, 0}), spritePoint(world, {1, 0}),
                                 spritePoint(world, {1, 1}), spritePoint(world, {0, 1})},
                                sprite->colour,
                                sprite->texture.get()});
    }
    for (const TextLabel* label : m_labels) {
        if (!label->visible() || label->characterSize * label->scale <= 0.0f) {
            continue;
        }
        list.overlay.push_back({OverlayKind::Text, std::uint32_t(list.texts.size()),
                                label->sortingOrder, depthOf(label->transform().position())});
        // The texts share one string, and each keeps its start and length: "Hi" then "Score" gives
        // 0 and 2, then 2 and 5. The start must be read before the text is appended.
        list.texts.push_back({label->transform().localToWorldMatrix(), label->colour,
                              label->characterSize * label->scale, label->lineSpacing,
                              label->alignment, label->anchor, std::uint32_t(list.text.size()),
                              std::uint32_t(label->text().size()), label->room});
        list.text += label->text();
    }
    for (ParticleSystem* system : m_particleSystems) {
        if (!system) {
            continue;
        }
        // Reading the particles brings the system up to the clock, which is why it is not const
        // here. The span looks into the system's own storage, so its contents are copied into the
        // list below.
        const std::span<const Particle> live = system->particles();
        if (live.empty()) {
            continue;
        }
        // A system sorts as a whole by the position of its object, not particle by particle.
        list.overlay.push_back({OverlayKind::Particles, std::uint32_t(list.particleRuns.size()),
                                system->sortingOrder, depthOf(system->transform().position())});
        // Whatever is not additive, opaque included, is drawn with alpha blending.
        const BlendMode blend =
            system->blendMode == BlendMode::Additive ? BlendMode::Additive : BlendMode::AlphaBlend;
        list.particleRuns.push_back({system->texture.get(), blend,
                                     std::uint32_t(list.particles.size()),
                                     std::uint32_t(live.size())});
        list.particles.insert(list.particles.end(), live.begin(), live.end());
    }
    // Negated depth puts the far items first, so depth 12 is drawn before depth 3 and the nearer
    // one blends over it. Kind and index settle ties, so equal depths do not swap places between
    // identical frames.
    std::sort(list.overlay.begin(), list.overlay.end(),
              [](const OverlayItem& a, const OverlayItem& b) {
                  return std::make_tuple(a.sortingOrder, -a.depth, a.kind, a.index) <
                         std::make_tuple(b.sortingOrder, -b.depth, b.kind, b.index);
              });
    joinTransparentRuns();
}

// Blended meshes next to each other in the drawing order, alike in mesh and material, are
// one instanced batch: instances are drawn in turn, so each still blends over the one
// before. Their matrices move into the overlay's order, in the place they held (the front
// of the instances, which collectMeshes fills first); a batch joined to another draws none.
void RenderScene::joinTransparentRuns() {
    DrawList& list = m_drawList;
    const auto alike = [](const MeshBatch& a, const MeshBatch& b) {
        return a.mesh == b.mesh && a.material == b.material && a.subMesh == b.subMesh &&
               a.sortingOrder == b.sortingOrder && a.receiveShadows == b.receiveShadows;
    };
    m_blendedInstances.clear();
    // Points into the transparent batches, which do not grow here, so it stays valid.
    MeshBatch* run = nullptr;
    std::size_t kept = 0;
    for (const OverlayItem& item : list.overlay) {
        if (item.kind != OverlayKind::Mesh) {
            // Something else is drawn between the meshes, so joining across it would put the later
            // mesh underneath.
            run = nullptr;
            // kept never passes the item being read, so the list can be packed in place while it
            // is walked.
            list.overlay[kept++] = item;
            continue;
        }
        MeshBatch& batch = list.transparent[item.index];
        // Each batch still has its single instance here, and the old matrices stay untouched until
        // the final copy, so firstInstance still finds the right one.
        m_blendedInstances.push_back(list.instances[batch.firstInstance]);
        if (run && alike(*run, batch)) {
            ++run->instanceCount;
            // For mesh, mesh, sprite, mesh, all alike, the first batch takes instances 0 and 1,
            // the second is left with none and drops out of the overlay, and the last starts a new
            // run at 2.
            batch.instanceCount = 0;
            continue;
        }
        batch.firstInstance = std::uint32_t(m_blendedInstances.size() - 1);
        run = &batch;
        list.overlay[kept++] = item;
    }
    list.overlay.resize(kept);
    // Each blended mesh gave one matrix, so this fills exactly the places they held, and the
    // opaque and shadow instances behind them keep their indices.
    std::copy(m_blendedInstances.begin(), m_blendedInstances.end(), list.instances.begin());
}

} // namespace sky

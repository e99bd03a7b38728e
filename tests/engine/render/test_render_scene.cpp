/*
 * Builds small scenes in a world, has its render scene turn them into a DrawList, and checks what
 * ends up there: instanced batches, blended overlay items, sprite quads, text runs, particle runs,
 * material views and shadow passes. Batches, runs and overlay items refer by index into shared
 * arrays of the same list, so the checks follow those indices rather than look at objects. A
 * fixture holds the world, a camera and shared meshes and materials, and its build call makes a
 * list straight from the scene's present state. The last tests step whole frames instead, to cover
 * the device hand-over, scene switches, drawers leaving and returning, and heap use.
 */
#include "core/heap_allocations.h"
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_projector.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/shadow_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/platform.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/render_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sky::DrawList;
using sky::Material;
using sky::Mesh;
using sky::OverlayKind;
using sky::Vec2;
using sky::Vec3;

// A material made with this name reads as lit in its MaterialView and one made with the next as
// unlit. Both start out opaque; it is the blend mode, not the shader name, that moves a mesh to
// the blended lists.
constexpr const char* kLit = "Customizado/Toon Bump Specular";
constexpr const char* kUnlit = "Customizado/BG_Unlit_texture_color";

// Compares by component within 1e-4, for results that pass through rotations or scaling and need
// not be bit-exact. The checks are non-fatal, so one call can report all three components.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A camera at the origin looking along +Z, 60° high over 1280 × 720; what stands at z 10
// near the middle is in view.
class RenderSceneTest : public testing::Test {
protected:
    // The body runs after the members below are built, so the world is ready to use here. No step
    // follows, as the draw list can be built from a scene that has never been stepped.
    RenderSceneTest() {
        // The 1280 × 720 aspect decides how wide the view is, and the cull cases rest on it: half
        // the height at z 10 is 10 × tan 30° = 5.77, and 5.77 × 16/9 gives the 10.26 quoted there.
        world.render().setViewportSize(1280, 720);
        world.createObject("Main Camera").addComponent<sky::Camera>();
    }

    // Returns the renderer rather than the object so that a test can chain the one setting it
    // varies, such as a sorting order or, through transform(), a scale. Every prop has the same
    // name, so they can't be told apart by a lookup.
    sky::MeshRenderer& addMesh(Vec3 at, const std::shared_ptr<const Mesh>& mesh,
                               const std::shared_ptr<Material>& material) {
        sky::SceneObject& object = world.createObject("prop");
        object.transform().setPosition(at);
        return object.addComponent<sky::MeshRenderer>(mesh, material);
    }

    // Each call makes a new material. Meshes meant to join into one blended batch must therefore
    // share the result of a single call.
    static std::shared_ptr<Material> seeThrough() {
        auto material = Material::create(kUnlit);
        // Without this the material would stay opaque and its meshes would land in the opaque
        // list.
        material->setBlendMode(sky::BlendMode::AlphaBlend);
        return material;
    }

    // Looks the main camera up again for each build, so a camera moved or disabled in between
    // counts at once. The result is a reference and a later build writes the list anew, so read
    // what you need of one frame before building the next.
    const DrawList& build() { return world.render().buildDrawList(sky::Camera::main(world)); }

    sky::World world;
    // The unit box reaches half its diagonal from the centre, √3 / 2 = 0.87, which is the radius
    // the cull cases reckon with.
    std::shared_ptr<const Mesh> box = Mesh::box(Vec3(1.0f));
    std::shared_ptr<const Mesh> ball = Mesh::sphere(0.5f);
    // Red and blue start with the same shader and settings and differ only in being two objects.
    // Cases that expect them in separate batches show that grouping goes by the material itself,
    // not by equal contents.
    std::shared_ptr<Material> red = Material::create(kLit);
    std::shared_ptr<Material> blue = Material::create(kLit);
};

// Repeats of one mesh with one material become one instanced batch; anything that changes
// how a repeat is drawn starts another.
struct Prop {
    // The cases fill these by position, so {false, false, 0, false} is a red box of order 0 that
    // takes no shadows. Moving or inserting a field silently changes what the cases mean.
    bool ball = false;
    bool blue = false;
    int sortingOrder = 0;
    bool receiveShadows = true;
};
struct BatchCase {
    const char* name;
    std::vector<Prop> props;
    std::vector<std::uint32_t> instancesPerBatch; // in drawing order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes. It has to stay in the namespace of the type it prints.
void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSceneBatches : public RenderSceneTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(RenderSceneBatches, GroupRepeatsIntoInstancedBatches) {
    const std::vector<Prop>& props = GetParam().props;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const Prop& p = props[i];
        // Props stand side by side at one depth, z 10, from x -2 upwards. With depth equal for
        // all, it can't decide the order of the batches.
        auto& renderer =
            addMesh({float(i) - 2.0f, 0.0f, 10.0f}, p.ball ? ball : box, p.blue ? blue : red);
        renderer.setSortingOrder(p.sortingOrder);
        renderer.setReceiveShadows(p.receiveShadows);
    }
    const DrawList& list = build();
    std::vector<std::uint32_t> counts;
    for (const sky::MeshBatch& batch : list.opaque) {
        counts.push_back(batch.instanceCount);
    }
    // Comparing whole vectors checks the number of batches, their sizes and their order at once.
    EXPECT_EQ(counts, GetParam().instancesPerBatch);
    EXPECT_TRUE(list.overlay.empty()) << "nothing opaque is blended";
}

// In AnotherMaterial the two red props are not next to each other, yet {2, 1} expects them in one
// batch: opaque grouping reaches across whatever was added between. In LowerSortingOrderFirst the
// single prop of order 0 precedes the pair of order 1 although it was added second. The names also
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSceneBatches,
    testing::Values(
        BatchCase{"OneMeshOneMaterial", {{}, {}, {}, {}}, {4}},
        BatchCase{"AnotherMaterial", {{}, {false, true}, {}}, {2, 1}},
        BatchCase{"AnotherMesh", {{}, {true}, {true}}, {1, 2}},
        BatchCase{"LowerSortingOrderFirst", {{false, false, 1}, {}, {false, false, 1}}, {1, 2}},
        BatchCase{"ShadowReceiversApart", {{}, {false, false, 0, false}, {}}, {1, 2}},
        BatchCase{"NothingToDraw", {}, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RenderSceneTest, InstancesHoldEachRepeatsWorldMatrix) {
    std::vector<sky::MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        // The repeats stand at depths 8, 10 and 12, with turns of 0°, 30° and 60° and scales of 1,
        // 2 and 3, so no two matrices are equal and a mix-up would show.
        sky::MeshRenderer& r = addMesh({float(i), 1.0f, 8.0f + 2.0f * float(i)}, box, red);
        r.transform().setEulerAngles({0.0f, 30.0f * float(i), 0.0f});
        r.transform().setLocalScale(Vec3(1.0f + float(i)));
        renderers.push_back(&r);
    }
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 1u);
    const sky::MeshBatch& batch = list.opaque[0];
    EXPECT_EQ(batch.mesh, box.get());
    EXPECT_FLOAT_EQ(batch.depth, 8.0f) << "the nearest repeat's depth";
    ASSERT_EQ(batch.instanceCount, 3u);
    for (const sky::MeshRenderer* r : renderers) {
        const sky::Mat4 matrix = r->transform().localToWorldMatrix();
        // A batch owns the stretch of the shared instances array that starts at firstInstance. The
        // search covers just its three entries and takes them in whatever order they were written,
        // but it compares matrices exactly.
        const auto first = list.instances.begin() + batch.firstInstance;
        EXPECT_NE(std::find(first, first + 3, matrix), first + 3);
    }
}

// The camera sees z from 0.3 to 1000 and, at z 10, x within ±10.26; a unit box reaches
// 0.87 from its centre, and the side planes lean, so a box 1.1 past the edge still shows.
struct CullCase {
    const char* name;
    Vec3 at;
    // The reach of the bounds grows with this: at 60 the box reaches about 52 from its centre,
    // enough to come into view from x -40, where at 1 it is dropped.
    float scale;
    bool drawn;
};

void PrintTo(const CullCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSceneCulling : public RenderSceneTest, public testing::WithParamInterface<CullCase> {};

TEST_P(RenderSceneCulling, DropsMeshesWhoseBoundsAreOutOfView) {
    // The same box is added twice at one place, opaque and blended, because the two go to
    // different lists and both have to be culled.
    addMesh(GetParam().at, box, red).transform().setLocalScale(Vec3(GetParam().scale));
    addMesh(GetParam().at, box, seeThrough()).transform().setLocalScale(Vec3(GetParam().scale));
    const DrawList& list = build();
    EXPECT_EQ(list.opaque.size(), GetParam().drawn ? 1u : 0u);
    EXPECT_EQ(list.transparent.size(), GetParam().drawn ? 1u : 0u);
}

// The two cases at the right edge pin the test from both sides. The side plane leans by about
// 45.7°, so a centre at x 11.2 is 0.65 outside it and still within the 0.87 reach, while one at x
// 12 is 1.21 outside and is dropped. The box at the camera itself counts as visible because it
// extends to z 0.5, past the near plane at 0.3.
INSTANTIATE_TEST_SUITE_P(Cases, RenderSceneCulling,
                         testing::Values(CullCase{"Ahead", {0, 0, 10}, 1, true},
                                         CullCase{"Behind", {0, 0, -10}, 1, false},
                                         CullCase{"OverTheCameraReachingIn", {0, 0, 0}, 1, true},
                                         CullCase{"FarOffToTheLeft", {-40, 0, 10}, 1, false},
                                         CullCase{
                                             "ScaledUpFromOffToTheLeft", {-40, 0, 10}, 60, true},
                                         CullCase{"GrazingTheRightEdge", {11.2f, 0, 10}, 1, true},
                                         CullCase{"JustPastTheRightEdge", {12, 0, 10}, 1, false},
                                         CullCase{"AboveTheTopEdge", {0, 8, 10}, 1, false},
                                         CullCase{"BeyondTheFarClip", {0, 0, 1002}, 1, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Mixes four kinds of blended drawer and adds them out of order, so that neither the kind nor the
// order of creation can give the expected result by chance.
TEST_F(RenderSceneTest, OverlayDrawsLowerOrdersFirstThenFarToNear) {
    const auto glass = seeThrough();
    addMesh({0, 0, 5}, box, glass);
    addMesh({0, 0, 20}, box, glass);
    // The farthest of the three glass boxes, but its order of 1 puts it last: sorting order is
    // compared before depth.
    addMesh({0, 0, 30}, box, glass).setSortingOrder(1);
    sky::SceneObject& sprite = world.createObject("sprite");
    sprite.transform().setPosition({1, 0, 15});
    sprite.addComponent<sky::SpriteRenderer>();
    sky::SceneObject& label = world.createObject("label");
    label.transform().setPosition({-1, 0, 25});
    // An order of -1 brings the label to the front of the list, ahead of the mesh at 20 that it
    // would otherwise precede only by depth.
    label.addComponent<sky::TextLabel>("ahead").sortingOrder = -1;
    sky::SceneObject& sparks = world.createObject("sparks");
    sparks.transform().setPosition({0, 1, 8});
    // Emitted particles are live at once, so the system has something to draw without a step. Its
    // item is sorted by the object's own depth of 8.
    sparks.addComponent<sky::ParticleSystem>().emit(3);
    addMesh({0, 0, 12}, box, red); // opaque: never in the overlay

    const DrawList& list = build();
    struct Drawn {
        OverlayKind kind;
        float depth;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> order;
    for (const sky::OverlayItem& item : list.overlay) {
        order.push_back({item.kind, item.depth});
    }
    // The order of -1 comes first, then order 0 from 20 down to 5, then order 1. Swapping either
    // rule would move the text or the mesh at 30.
    const std::vector<Drawn> expected{
        {OverlayKind::Text, 25},     {OverlayKind::Mesh, 20}, {OverlayKind::Sprite, 15},
        {OverlayKind::Particles, 8}, {OverlayKind::Mesh, 5},  {OverlayKind::Mesh, 30},
    };
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].kind, expected[i].kind) << "item " << i;
        EXPECT_FLOAT_EQ(order[i].depth, expected[i].depth) << "item " << i;
    }
    // The meshes at 5 and 30 end up next to each other with the same mesh and material, but their
    // sorting orders are 0 and 1, so they are not joined and all three batches keep one instance.
    EXPECT_EQ(list.transparent.size(), 3u) << "see-through repeats are never instanced";
    for (const sky::MeshBatch& batch : list.transparent) {
        EXPECT_EQ(batch.instanceCount, 1u);
    }
}

// Blended neighbours in the drawing order that draw alike are one batch, its instances far
// to near; anything drawn between them, or another mesh or material, keeps them apart.
struct BlendedRunCase {
    const char* name;
    // Given in the order the meshes are added, which is deliberately not the order they are drawn
    // in.
    std::vector<float> glassDepths;
    float spriteDepth; // 0: no sprite
    // Turns the second mesh added into a ball. In the cases that have three depths that is the one
    // at 20, so it is drawn first and the boxes at 12 and 5 still join behind it.
    bool secondIsBall;
    std::vector<std::vector<float>> runs; // each drawn batch's instances' depths, in order
};

void PrintTo(const BlendedRunCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSceneBlendedRuns : public RenderSceneTest,
                               public testing::WithParamInterface<BlendedRunCase> {};

TEST_P(RenderSceneBlendedRuns, JoinNeighboursThatDrawAlike) {
    const BlendedRunCase& c = GetParam();
    // One material for all the meshes, since a separate one for each would keep them from joining.
    const auto glass = seeThrough();
    for (std::size_t i = 0; i < c.glassDepths.size(); ++i) {
        addMesh({0, 0, c.glassDepths[i]}, i == 1 && c.secondIsBall ? ball : box, glass);
    }
    if (c.spriteDepth > 0.0f) {
        world.createObject("sprite").transform().setPosition({0, 0, c.spriteDepth});
        world.find("sprite")->addComponent<sky::SpriteRenderer>();
    }
    const DrawList& list = build();
    std::vector<std::vector<float>> runs;
    std::size_t drawn = 0;
    // Walks the overlay, as it alone gives the drawing order of blended things; a mesh item's
    // index then leads to its batch in the transparent list.
    for (const sky::OverlayItem& item : list.overlay) {
        if (item.kind != OverlayKind::Mesh) {
            continue;
        }
        const sky::MeshBatch& batch = list.transparent[item.index];
        std::vector<float>& run = runs.emplace_back();
        for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
            // Column 3 of an instance matrix is its translation, and with the camera at the origin
            // looking along +Z its z is the depth.
            run.push_back(list.instances[batch.firstInstance + i][3].z);
        }
        drawn += batch.instanceCount;
    }
    EXPECT_EQ(runs, c.runs);
    // The transparent list can hold batches that no overlay item points to once their instances
    // went to a neighbour. Equal sums show that such leftovers count zero instances, so nothing is
    // drawn or counted twice.
    std::size_t counted = 0;
    for (const sky::MeshBatch& batch : list.transparent) {
        counted += batch.instanceCount;
    }
    EXPECT_EQ(counted, drawn) << "a joined batch draws nothing of its own";
}

// With the sprite at 15 the order is 20, sprite, 12, 5, which leaves 20 alone and joins the other
// two. Without it all three form one run, 20, 12, 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSceneBlendedRuns,
    testing::Values(BlendedRunCase{"Neighbours", {5, 20, 12}, 0, false, {{20, 12, 5}}},
                    BlendedRunCase{"ASpriteBetween", {5, 20, 12}, 15, false, {{20}, {12, 5}}},
                    BlendedRunCase{"AnotherMeshBetween", {5, 20, 12}, 0, true, {{20}, {12, 5}}},
                    BlendedRunCase{"OnlyOne", {5}, 0, false, {{5}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// What hides others is drawn first, so the pixels it hides are never shaded: batches go
// near to far within a drawing order, whatever their shader and material, and a lower order
// still goes first.
TEST_F(RenderSceneTest, OpaqueBatchesDrawNearToFarWithinTheirOrder) {
    // Unlit but still opaque, so it competes with the lit batches. As the first one added and the
    // farthest of order 0, it would come too early if either the shader or the order of creation
    // counted.
    const auto flat = Material::create(kUnlit);
    addMesh({0, 0, 40}, box, flat); // a backdrop, far behind
    addMesh({0, 0, 8}, ball, blue);
    addMesh({1, 0, 20}, box, red);
    addMesh({-1, 0, 20}, box, red); // the same batch, as near as its nearest
    addMesh({0, 0, 30}, ball, red);
    // Deeper than all the others, yet first because of its order of -1. It has the same mesh as
    // the red boxes but another material, so it also makes a batch of its own.
    addMesh({0, 0, 50}, box, blue).setSortingOrder(-1);

    const DrawList& list = build();
    std::vector<float> depths;
    for (const sky::MeshBatch& batch : list.opaque) {
        depths.push_back(batch.depth);
    }
    // 50 leads by its order, then the rest rise from 8 to 40. Six meshes give five depths because
    // the two red boxes at 20 share a batch, which is the one at index 2.
    EXPECT_EQ(depths, (std::vector<float>{50, 8, 20, 30, 40}));
    ASSERT_EQ(list.opaque.size(), 5u);
    EXPECT_EQ(list.opaque[2].instanceCount, 2u) << "grouping still makes one batch of repeats";
}

struct SpriteCase {
    const char* name;
    // A fraction of the sprite's size, from (0, 0) at its bottom left to (1, 1) at its top right;
    // the point it names lies on the object's position.
    Vec2 pivot;
    float scale;
    // World-space positions, compared index by index, so the winding order is checked along with
    // the places.
    std::array<Vec3, 4> corners; // bottom-left, bottom-right, top-right, top-left
};

void PrintTo(const SpriteCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSceneSprites : public RenderSceneTest,
                           public testing::WithParamInterface<SpriteCase> {};

TEST_P(RenderSceneSprites, ASpriteIsAQuadAroundItsPivot) {
    const auto picture = sky::Texture::white();
    sky::SceneObject& object = world.createObject("badge");
    object.transform().setPosition({1, 2, 10});
    object.transform().setLocalScale(Vec3(GetParam().scale));
    auto& sprite = object.addComponent<sky::SpriteRenderer>(picture, Vec2(2.0f, 1.0f));
    sprite.pivot = GetParam().pivot;
    sprite.colour = {0.2f, 0.4f, 0.6f, 0.8f};

    const DrawList& list = build();
    ASSERT_EQ(list.sprites.size(), 1u);
    const sky::SpriteQuad& quad = list.sprites[0];
    for (std::size_t i = 0; i < 4; ++i) {
        expectNear(quad.corners[i], GetParam().corners[i]);
    }
    EXPECT_EQ(quad.texture, picture.get());
    EXPECT_FLOAT_EQ(quad.colour.b, 0.6f);
    EXPECT_FLOAT_EQ(quad.colour.a, 0.8f);
}

// All cases share a 2 × 1 sprite at (1, 2, 10). Centred, it spans x 0..2 and y 1.5..2.5. Scaled by
// 2 it measures 4 × 2, and with its top right corner on the position it spans x -3..1 and y 0..2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSceneSprites,
    testing::Values(SpriteCase{"CentredPivot",
                               {0.5f, 0.5f},
                               1,
                               {{{0, 1.5f, 10}, {2, 1.5f, 10}, {2, 2.5f, 10}, {0, 2.5f, 10}}}},
                    SpriteCase{"BottomLeftPivot",
                               {0, 0},
                               1,
                               {{{1, 2, 10}, {3, 2, 10}, {3, 3, 10}, {1, 3, 10}}}},
                    SpriteCase{"TopRightPivotScaled",
                               {1, 1},
                               2,
                               {{{-3, 0, 10}, {1, 0, 10}, {1, 2, 10}, {-3, 2, 10}}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RenderSceneTest, ALabelIsATextRunOfItsTextAndLook) {
    sky::SceneObject& title = world.createObject("title");
    title.transform().setPosition({1, 2, 10});
    title.transform().setEulerAngles({0, 0, 15});
    title.transform().setLocalScale(Vec3(2.0f));
    auto& label = title.addComponent<sky::TextLabel>("Score\n12");
    label.colour = {1, 0.5f, 0, 1};
    label.characterSize = 0.5f;
    label.lineSpacing = 1.25f;
    label.alignment = sky::TextAlignment::Centre;
    label.anchor = sky::TextAnchor::MiddleCentre;
    // The second label makes the shared text buffer hold two runs, so a wrong start or length
    // would show. Its × takes more than one byte in UTF-8, which a length counted in characters
    // would cut short.
    world.createObject("count").addComponent<sky::TextLabel>("× 12").transform().setPosition(
        {0, 0, 10});

    const DrawList& list = build();
    ASSERT_EQ(list.texts.size(), 2u);
    const sky::TextRun& run = list.texts[0];
    EXPECT_EQ(list.textOf(run), "Score\n12");
    EXPECT_EQ(list.textOf(list.texts[1]), "× 12") << "runs share one buffer, end to end";
    EXPECT_EQ(run.world, title.transform().localToWorldMatrix());
    EXPECT_FLOAT_EQ(run.colour.g, 0.5f);
    EXPECT_FLOAT_EQ(run.characterSize, 0.5f);
    EXPECT_FLOAT_EQ(run.lineSpacing, 1.25f);
    EXPECT_EQ(run.alignment, sky::TextAlignment::Centre);
    EXPECT_EQ(run.anchor, sky::TextAnchor::MiddleCentre);

    label.setText("Score\n13");
    // build() runs before its argument is evaluated, so list.texts[0] is already the run of the
    // new frame. This counts on the list being rewritten in place, with the reference still good.
    EXPECT_EQ(build().textOf(list.texts[0]), "Score\n13") << "taken afresh each frame";
}

TEST_F(RenderSceneTest, ParticlesAreCopiedWithTheLookOfTheirSystem) {
    sky::SceneObject& object = world.createObject("smoke");
    object.transform().setPosition({0, 0, 10});
    auto& smoke = object.addComponent<sky::ParticleSystem>();
    // Asks for an opaque look on purpose, to show below that the run does not take it over.
    smoke.blendMode = sky::BlendMode::Opaque;
    smoke.startSize = 0.4f;
    smoke.emit(4);
    world.step(1.0f / 60.0f);

    const DrawList& list = build();
    ASSERT_EQ(list.particleRuns.size(), 1u);
    const sky::ParticleRun& run = list.particleRuns[0];
    EXPECT_EQ(run.blend, sky::BlendMode::AlphaBlend) << "particles always blend";
    EXPECT_EQ(run.texture, nullptr);
    const auto live = smoke.particles();
    ASSERT_EQ(run.count, live.size());
    // At least rather than exactly 4, because the step may emit more on top of the burst. The
    // exact count is checked against the live particles themselves.
    ASSERT_GE(run.count, 4u);
    // Particles of a run lie together in the shared array from run.first on, in the same order as
    // the system holds them.
    for (std::uint32_t i = 0; i < run.count; ++i) {
        const sky::Particle& p = list.particles[run.first + i];
        EXPECT_EQ(p.position, live[i].position);
        EXPECT_FLOAT_EQ(p.size, live[i].size);
        EXPECT_FLOAT_EQ(p.colour.a, live[i].colour.a);
    }
}

struct HiddenCase {
    const char* name;
    // Adds to the object whatever should not show. The object already stands in plain view at z
    // 10, so an empty list can't be put down to culling.
    std::function<void(sky::SceneObject&)> setUp;
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSceneHidden : public RenderSceneTest, public testing::WithParamInterface<HiddenCase> {};

// Checks the overlay and also the arrays behind it: a drawer that was kept out of the order but
// still wrote a quad or run would fail here.
TEST_P(RenderSceneHidden, WhatShowsNothingLeavesNoRecord) {
    sky::SceneObject& object = world.createObject("thing");
    object.transform().setPosition({0, 0, 10});
    GetParam().setUp(object);
    const DrawList& list = build();
    EXPECT_TRUE(list.overlay.empty());
    EXPECT_TRUE(list.sprites.empty());
    EXPECT_TRUE(list.texts.empty());
    EXPECT_TRUE(list.particleRuns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSceneHidden,
    testing::Values(HiddenCase{"ClearSprite",
                               [](sky::SceneObject& o) {
                                   o.addComponent<sky::SpriteRenderer>().colour.a = 0.0f;
                               }},
                    HiddenCase{"FlatSprite",
                               [](sky::SceneObject& o) {
                                   o.addComponent<sky::SpriteRenderer>().size = {0.0f, 1.0f};
                               }},
                    HiddenCase{"DisabledSprite",
                               [](sky::SceneObject& o) {
                                   o.addComponent<sky::SpriteRenderer>().setEnabled(false);
                               }},
                    HiddenCase{"EmptyLabel",
                               [](sky::SceneObject& o) { o.addComponent<sky::TextLabel>(); }},
                    HiddenCase{"SizelessLabel",
                               [](sky::SceneObject& o) {
                                   o.addComponent<sky::TextLabel>("hi").characterSize = 0.0f;
                               }},
                    HiddenCase{"LabelOnAHiddenObject",
                               [](sky::SceneObject& o) {
                                   o.addComponent<sky::TextLabel>("hi");
                                   // The label itself stays enabled and has text; the object's
                                   // active state alone has to keep it out.
                                   o.setActive(false);
                               }},
                    HiddenCase{"IdleParticles",
                               [](sky::SceneObject& o) {
                                   auto& p = o.addComponent<sky::ParticleSystem>();
                                   // Nothing was emitted and no step runs, so the system has no
                                   // live particles and must not leave an empty run.
                                   p.stop();
                               }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RenderSceneTest, AMaterialIsTakenOnceAFrameWithWhatShadingReads) {
    red->setColour({0.9f, 0.1f, 0.1f, 1.0f});
    red->setFloat(Material::kShininess, 0.7f);
    red->setTextureScale(Material::kMainTexture, {2.0f, 3.0f});
    red->setTextureOffset(Material::kMainTexture, {0.25f, 0.5f});
    const auto flat = Material::create(kUnlit);
    addMesh({0, 0, 10}, box, red);
    addMesh({1, 0, 10}, ball, red);
    addMesh({-1, 0, 10}, box, flat);

    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 3u);
    ASSERT_EQ(list.materials.size(), 2u) << "one view per material, however many batches";
    // Starts one past the last valid index, so the assertion after the loop fails cleanly if no
    // batch with the ball is found.
    auto redIndex = std::uint32_t(list.materials.size());
    for (const sky::MeshBatch& batch : list.opaque) {
        // Red is the only material used with the ball, so that batch identifies red's view without
        // relying on the order of the materials.
        if (batch.mesh == ball.get()) {
            redIndex = batch.material;
        }
    }
    ASSERT_LT(redIndex, list.materials.size());
    const sky::MaterialView& view = list.materials[redIndex];
    EXPECT_TRUE(view.lit);
    EXPECT_EQ(view.blend, sky::BlendMode::Opaque);
    EXPECT_FLOAT_EQ(view.colour.r, 0.9f);
    EXPECT_FLOAT_EQ(view.shininess, 0.7f);
    EXPECT_FLOAT_EQ(view.bumpStrength, 1.0f) << "the shader's default";
    // Packed as scale x, scale y, offset x, offset y.
    EXPECT_EQ(view.mainTransform, sky::Vec4(2.0f, 3.0f, 0.25f, 0.5f));
    // With exactly two views, 1 - redIndex is the other one, the unlit material.
    EXPECT_FALSE(list.materials[1 - redIndex].lit);

    red->setColour({0.1f, 0.9f, 0.1f, 1.0f});
    // The old index still fits because nothing but a colour changed between the two builds.
    EXPECT_FLOAT_EQ(build().materials[redIndex].colour.g, 0.9f) << "taken afresh each frame";
}

TEST_F(RenderSceneTest, TheFrameCarriesItsCameraLightAndFog) {
    world.render().settings().fog = true;
    world.render().settings().fogEnd = 42.0f;
    // Built before any light exists, so the same world shows both the frame without a light and
    // the one with it.
    EXPECT_FALSE(build().hasLight) << "ambient only";

    auto& sun = world.createObject("sun").addComponent<sky::Light>();
    // A pitch of 90° turns the forward direction from +Z to straight down, which is the (0, -1, 0)
    // expected below.
    sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    sun.intensity = 1.5f;
    sky::Camera& camera = *sky::Camera::main(world);
    camera.transform().setPosition({0, 5, -10});

    const DrawList& list = build();
    EXPECT_TRUE(list.hasCamera);
    expectNear(list.camera.position, {0, 5, -10});
    EXPECT_EQ(list.camera.viewProjection, camera.projectionMatrix() * camera.viewMatrix());
    EXPECT_EQ(list.camera.pixelWidth, 1280);
    ASSERT_TRUE(list.hasLight);
    expectNear(list.light.direction, {0, -1, 0});
    EXPECT_FLOAT_EQ(list.light.intensity, 1.5f);
    EXPECT_TRUE(list.settings.fog);
    EXPECT_FLOAT_EQ(list.settings.fogEnd, 42.0f);

    camera.setEnabled(false);
    // This was the world's only camera, so with it disabled the list must say it has none.
    EXPECT_FALSE(build().hasCamera);
}

// Shadows of one target fall onto each receiver, its repeats of one mesh as one batch.
TEST_F(RenderSceneTest, ShadowsBatchTheCastersOfATargetPerReceiver) {
    auto& sun = world.createObject("sun").addComponent<sky::Light>();
    sun.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
    sun.shadowStrength = 0.5f;
    sky::SceneObject& robot = world.createObject("robot");
    robot.transform().setPosition({0, 1, 10});
    // Two boxes and a ball under one target should make two batches, of 2 and 1 instances.
    for (const auto& mesh : {box, ball, box}) {
        sky::SceneObject& part = world.createObject("part", &robot);
        part.addComponent<sky::MeshRenderer>(mesh, red);
    }
    // Has the mesh and material of the ball above. If it were taken as a caster despite the
    // setting, the counts would come out as 2 and 2.
    world.createObject("glow", &robot)
        .addComponent<sky::MeshRenderer>(ball, red)
        .setCastShadows(false);
    auto& projector = world.createObject("projector").addComponent<sky::LightProjector>();
    projector.light = &sun;
    projector.target = &robot.transform();
    auto& floor = world.createObject("floor").addComponent<sky::ShadowReceiver>();
    floor.meshTree = Mesh::plane(Vec2(20.0f));
    floor.material->setColour(Material::kShadowColour, {0, 0, 0, 0.8f});

    const DrawList& list = build();
    ASSERT_EQ(list.shadows.size(), 1u);
    const sky::ShadowPass& pass = list.shadows[0];
    EXPECT_EQ(pass.receiverMesh, floor.meshTree.get());
    EXPECT_FLOAT_EQ(pass.colour.a, 0.4f) << "the shadow colour's alpha × the light's strength";
    ASSERT_EQ(pass.batchCount, 2u);
    std::vector<std::uint32_t> counts;
    for (std::uint32_t i = 0; i < pass.batchCount; ++i) {
        counts.push_back(list.shadowBatches[pass.firstBatch + i].instanceCount);
    }
    // Sorted first, so the test does not depend on which mesh's batch comes first.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 2}));
}

// The casters' flattened boxes, projected, bound where the pass can draw; what reaches
// behind the camera could land anywhere.
TEST_F(RenderSceneTest, AShadowPassKnowsWhereOnScreenItsShadowsFall) {
    auto& sun = world.createObject("sun").addComponent<sky::Light>();
    sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f}); // straight down
    sky::SceneObject& robot = world.createObject("robot");
    world.createObject("body", &robot).addComponent<sky::MeshRenderer>(box, red);
    auto& projector = world.createObject("projector").addComponent<sky::LightProjector>();
    projector.light = &sun;
    projector.target = &robot.transform();
    sky::SceneObject& floorObject = world.createObject("floor");
    floorObject.transform().setPosition({0, -2, 0});
    auto& floor = floorObject.addComponent<sky::ShadowReceiver>();
    floor.meshTree = Mesh::plane(Vec2(200.0f));

    struct Case {
        const char* name;
        Vec3 robotAt;
        bool wholeView;
    };
    // At z 0 the box spans z -0.5..0.5 and so lies partly behind the camera, where dividing by w
    // gives no usable screen position. The expected answer there is the whole view.
    const Case cases[] = {{"ahead", {3, 0, 10}, false}, {"beside the camera", {0, 0, 0}, true}};
    for (const Case& c : cases) {
        robot.transform().setPosition(c.robotAt);
        const DrawList& list = build();
        ASSERT_EQ(list.shadows.size(), 1u) << c.name;
        const sky::Vec4 bounds = list.shadows[0].screenBounds;
        if (c.wholeView) {
            EXPECT_EQ(bounds, sky::Vec4(-1, -1, 1, 1)) << c.name;
            continue;
        }
        // The unit box's shadow spans x 2.5..3.5 and z 9.5..10.5 on the floor, 2 below.
        const sky::Mat4& viewProjection = list.camera.viewProjection;
        const auto ndc = [&](Vec3 p) {
            const sky::Vec4 clip = viewProjection * sky::Vec4(p, 1.0f);
            return Vec2(clip) / clip.w;
        };
        // Starts from the opposite ends of the range so that the first corner replaces both. That
        // works as long as the corners lie inside the view, as they do here.
        Vec2 low(1.0f);
        Vec2 high(-1.0f);
        // Light from straight above leaves x and z as they are, so only the height changes. The
        // least x comes from the far left corner, 2.5 / (10.5 × 1.026) = 0.23, and the greatest
        // from the near right one, 3.5 / (9.5 × 1.026) = 0.36.
        for (const Vec3 corner : {Vec3(2.5f, -1.99f, 9.5f), Vec3(3.5f, -1.99f, 9.5f),
                                  Vec3(2.5f, -1.99f, 10.5f), Vec3(3.5f, -1.99f, 10.5f)}) {
            low = glm::min(low, ndc(corner));
            high = glm::max(high, ndc(corner));
        }
        EXPECT_NEAR(bounds.x, low.x, 0.01f) << c.name;
        EXPECT_NEAR(bounds.y, low.y, 0.01f) << c.name;
        EXPECT_NEAR(bounds.z, high.x, 0.01f) << c.name;
        EXPECT_NEAR(bounds.w, high.y, 0.01f) << c.name;
        EXPECT_GT(bounds.x, 0.0f) << c.name << ": right of the middle, not the whole view";
    }
}

// A normal map whose texels all point straight up bends nothing: the frame leaves it out,
// so the device shades without one. A map with any other texel is kept.
TEST_F(RenderSceneTest, AFlatNormalMapIsLeftOut) {
    const auto flatMap = sky::Texture::fromPixels(
        "flat", 2, 1, {128, 128, 255, 255, 128, 128, 255, 255}, sky::TextureWrap::Repeat);
    // Differs from the flat map in its second texel only, so a check that stopped at the first
    // would wrongly drop it.
    const auto bumpyMap = sky::Texture::fromPixels(
        "bumpy", 2, 1, {128, 128, 255, 255, 140, 128, 250, 255}, sky::TextureWrap::Repeat);
    EXPECT_TRUE(flatMap->flatNormals());
    EXPECT_FALSE(bumpyMap->flatNormals());
    red->setTexture(Material::kBumpMap, flatMap);
    blue->setTexture(Material::kBumpMap, bumpyMap);
    addMesh({0, 0, 10}, box, red);
    addMesh({1, 0, 10}, box, blue);

    const DrawList& list = build();
    ASSERT_EQ(list.materials.size(), 2u);
    // Counts by map instead of looking at a given index, as the order of the material views is not
    // part of what is tested.
    const auto hasMap = [&](const sky::Texture* map) {
        return std::count_if(list.materials.begin(), list.materials.end(),
                             [&](const sky::MaterialView& view) { return view.bumpMap == map; });
    };
    EXPECT_EQ(hasMap(nullptr), 1);
    EXPECT_EQ(hasMap(bumpyMap.get()), 1);
}

// Keeps what it was handed of each frame.
class RecordingDevice : public sky::RenderDevice {
public:
    // Plain values copied out of the list. The list is overwritten by later frames, so keeping a
    // reference to it would show the last frame several times over.
    struct Frame {
        bool hasCamera = false;
        int pixelWidth = 0;
        float textX = 0.0f;
        std::size_t particles = 0;
    };
    std::vector<Frame> frames;

    void render(const DrawList& list) override {
        frames.push_back({list.hasCamera, list.camera.pixelWidth,
                          list.texts.empty() ? 0.0f : list.texts[0].world[3].x,
                          list.particles.size()});
    }
    bool saveScreenshot(const std::filesystem::path& /*file*/) override { return false; }
    int drawCallsLastFrame() const override { return 0; }
    // Differs from the 1280 × 720 used by the fixture, so a width of 640 in a frame can only have
    // come from the device.
    int viewportWidth() const override { return 640; }
    int viewportHeight() const override { return 480; }
    void setOverdrawView(bool /*on*/) override {}
    bool overdrawView() const override { return false; }
};

class MovedInLateUpdate : public sky::Component {
public:
    // The label starts at the origin, so finding it at x 2 in the device's record proves that the
    // list was built after this ran, even in the first frame.
    void lateUpdate() override { transform().setPosition({2, 0, 10}); }
};

// A device is handed each frame's list once, after LateUpdate and with the particles of
// that frame.
TEST(RenderSceneDevice, TheWorldHandsItsDeviceEachFramesList) {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    auto device = std::make_unique<RecordingDevice>();
    // Taken before the pointer is moved away. The device itself stays where it is on the heap, so
    // the reference holds for as long as the world keeps it.
    RecordingDevice& seen = *device;
    platform.renderer = std::move(device);
    sky::World world(std::move(platform));
    world.createObject("Main Camera").addComponent<sky::Camera>();
    sky::SceneObject& label = world.createObject("label");
    label.addComponent<sky::TextLabel>("score");
    label.addComponent<MovedInLateUpdate>();
    auto& stream = world.createObject("stream").addComponent<sky::ParticleSystem>();
    // 240 a second over a step of 1/60 s is about 4 new particles a step, enough for the very
    // first frame to have some and for the third to have more.
    stream.emissionRate = 240.0f;
    stream.transform().setPosition({0, 0, 10});

    for (int i = 0; i < 3; ++i) {
        world.step(1.0f / 60.0f);
    }
    ASSERT_EQ(seen.frames.size(), 3u);
    for (const RecordingDevice::Frame& frame : seen.frames) {
        EXPECT_TRUE(frame.hasCamera);
        EXPECT_EQ(frame.pixelWidth, 640) << "cameras measure the device's drawable";
        EXPECT_FLOAT_EQ(frame.textX, 2.0f) << "where LateUpdate left the label";
    }
    EXPECT_GT(seen.frames[0].particles, 0u) << "the first frame's particles are drawn in it";
    EXPECT_GT(seen.frames[2].particles, seen.frames[0].particles);
}

// The step that switches scenes drew the scene before; its meshes, materials and textures
// are freed with it, and whoever reads the list after that frame (the frame's figures, the
// next frame) must find none of them.
TEST(RenderSceneDevice, ASceneSwitchTakesTheDrawListOfTheSceneBeforeWithIt) {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.renderer = std::make_unique<RecordingDevice>();
    sky::World world(std::move(platform));
    world.addScene("busy", [](sky::World& w) {
        w.createObject("Main Camera").addComponent<sky::Camera>();
        sky::SceneObject& prop = w.createObject("prop");
        prop.transform().setPosition({0, 0, 10});
        // The mesh and material are made on the spot and the test keeps no pointer to either, so
        // they can go away with the scene.
        prop.addComponent<sky::MeshRenderer>(Mesh::box(Vec3(1.0f)), Material::create(kLit));
        prop.addComponent<sky::TextLabel>("score");
    });
    world.addScene("empty", [](sky::World&) {});
    world.loadSceneNow("busy");
    world.step(1.0f / 60.0f);
    // Makes sure there was something in the list, as otherwise the emptiness checked below would
    // prove nothing.
    ASSERT_FALSE(world.render().drawList().opaque.empty());

    // Only asks for the switch, which then happens within the next step; loadSceneNow above did it
    // at once.
    world.loadScene("empty");
    world.step(1.0f / 60.0f);
    // Reads the list as the step left it. Building a new one here would hide stale entries.
    const DrawList& left = world.render().drawList();
    EXPECT_TRUE(left.opaque.empty() && left.materials.empty() && left.texts.empty());
}

// Pools take drawers out and put them back by the hundred; the lists keep the order in which
// the drawers came, whichever left in between, and a frame with one less in it is the same.
TEST_F(RenderSceneTest, DrawersThatLeaveAndComeBackKeepTheOrderTheyCame) {
    std::vector<sky::SceneObject*> effects;
    for (int i = 0; i < 6; ++i) {
        sky::SceneObject& o = world.createObject("effect");
        o.transform().setPosition({float(i) - 3.0f, 0.0f, 10.0f});
        o.addComponent<sky::MeshRenderer>(box, red);
        effects.push_back(&o);
    }
    const auto emitting = [](sky::SceneObject& o, int count) {
        auto& sparks = o.addComponent<sky::ParticleSystem>();
        // With no steady emission and a lifetime of 100 s, the counts stay exactly as emitted over
        // the few steps taken.
        sparks.emissionRate = 0.0f;
        sparks.startLifetime = 100.0f;
        sparks.emit(count); // the run's length tells the systems apart
    };
    for (int i = 0; i < 6; ++i) {
        emitting(*effects[std::size_t(i)], i + 1);
    }
    effects[1]->setActive(false);
    effects[3]->setActive(false);
    world.step(1.0f / 60.0f);
    effects[1]->setActive(true); // comes back last, emptied by its time away
    // Two rather than the former four shows up a run that kept its old particles, and without any
    // the system would have no run to check.
    effects[1]->component<sky::ParticleSystem>().emit(2);
    world.destroy(*effects[4]);
    world.step(1.0f / 60.0f);

    const DrawList& list = build();
    std::vector<std::uint32_t> runs;
    for (const sky::ParticleRun& run : list.particleRuns) {
        runs.push_back(run.count);
    }
    // Effect 0 has 1, effect 2 has 3 and effect 5 has 6; effect 1 returned last with 2. Effect 3
    // is still off and effect 4 is destroyed. All stand at depth 10, so only the order of arrival
    // separates them.
    EXPECT_EQ(runs, (std::vector<std::uint32_t>{1, 3, 6, 2}));
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].instanceCount, 4u) << "the boxes of effects 0, 2, 5 and 1";
}

// Headless, nothing draws: the places the leaving drawers empty are given back all the same.
TEST_F(RenderSceneTest, DrawersComingAndGoingFrameAfterFrameAllocateNothing) {
    std::vector<sky::SceneObject*> effects;
    for (int i = 0; i < 64; ++i) {
        sky::SceneObject& o = world.createObject("effect");
        o.addComponent<sky::MeshRenderer>(box, red);
        o.addComponent<sky::ParticleSystem>().emissionRate = 30.0f;
        effects.push_back(&o);
    }
    // Toggles every fourth effect, 16 of the 64, starting one further on each frame. An effect is
    // thus switched every 4 frames and is back in the same state after 8.
    const auto churn = [&](int frame) {
        for (std::size_t i = std::size_t(frame) % 4; i < effects.size(); i += 4) {
            effects[i]->setActive(!effects[i]->activeSelf());
        }
        world.step(1.0f / 60.0f);
    };
    int frame = 0;
    // Warm-up: each effect is switched 15 times, which lets the containers grow to the size they
    // need before counting starts. The loop below carries on with the same frame number, so the
    // pattern is not broken.
    for (; frame < 60; ++frame) {
        churn(frame);
    }
    const std::size_t before = sky::heapAllocations();
    // 1200 more frames, or 300 switches an effect. A list that kept even one dead place for each
    // departure would have to grow in that time.
    for (; frame < 1260; ++frame) {
        churn(frame);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

TEST_F(RenderSceneTest, ASteadyFrameBuildsItsListWithoutAllocating) {
    for (int i = 0; i < 40; ++i) {
        // Each third mesh gets a see-through material of its own, 14 of the 40, and the others
        // share red. That exercises both the instanced opaque path and many separate blended
        // batches.
        addMesh({float(i % 8) - 4.0f, float(i / 8), 12.0f}, i % 2 ? box : ball,
                i % 3 ? red : seeThrough());
    }
    for (int i = 0; i < 6; ++i) {
        sky::SceneObject& o = world.createObject("hud");
        o.transform().setPosition({float(i), 3.0f, 9.0f});
        // A string this long lives on the heap, so copying it into a fresh std::string each frame
        // would show up in the count.
        o.addComponent<sky::TextLabel>("a label long enough to leave the small buffer");
        o.addComponent<sky::SpriteRenderer>();
        auto& sparks = o.addComponent<sky::ParticleSystem>();
        sparks.emissionRate = 30.0f;
        // 30 a second living 0.3 s levels off at about 9 particles a system. The 30 warm-up frames
        // last 0.5 s, so that level is reached before the allocations are counted.
        sparks.startLifetime = 0.3f;
    }
    world.render().setDrawnEveryFrame(true);
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 60.0f);
        build();
    }
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 60; ++i) {
        world.step(1.0f / 60.0f);
        build();
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
    // Confirms that the frames really had particles in them, so the zero above was not earned by
    // an idle scene.
    EXPECT_FALSE(build().particles.empty());
}

} // namespace

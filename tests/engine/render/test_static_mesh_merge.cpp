/*
 * Checks that folding the static meshes under one root saves draw calls without changing what is
 * drawn. The fixture's world has a camera and a stage object, addPiece hangs renderers under that
 * stage, and the draw list from build shows what is left after mergeStaticMeshes. A table of piece
 * sets checks how many pieces fold and how many opaque batches remain. The other test works out
 * world positions and normals first and compares the merged vertices with them, so that capture
 * has to come before the folding.
 */
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/static_mesh_merge.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sky::Material;
using sky::Mesh;
using sky::Vec3;
using sky::Vec4;

constexpr const char* kLit = "Customizado/Toon Bump Specular";

// Scenery at z 10 in front of a camera at the origin looking along +Z.
class StaticMeshMergeTest : public testing::Test {
protected:
    StaticMeshMergeTest() {
        world.render().setViewportSize(1280, 720);
        world.createObject("Main Camera").addComponent<sky::Camera>();
        root.transform().setPosition({0.0f, 0.0f, 10.0f});
    }

    sky::MeshRenderer& addPiece(Vec3 at, const std::shared_ptr<const Mesh>& mesh,
                                const std::shared_ptr<Material>& material) {
        sky::SceneObject& object = world.createObject("piece", &root);
        object.transform().setLocalPosition(at);
        return object.addComponent<sky::MeshRenderer>(mesh, material);
    }

    const sky::DrawList& build() { return world.render().buildDrawList(sky::Camera::main(world)); }

    sky::World world;
    // Members initialise in declaration order, so world has to stay above root, which is created
    // in it; the constructor body then finds both ready.
    sky::SceneObject& root = world.createObject("stage");
    std::shared_ptr<const Mesh> box = Mesh::box(Vec3(1.0f));
    std::shared_ptr<const Mesh> ball = Mesh::sphere(0.5f);
    std::shared_ptr<Material> red = Material::create(kLit);
    // Same shader as red but another object, so a merge that told materials apart by shader alone
    // would wrongly join the two.
    std::shared_ptr<Material> blue = Material::create(kLit);
};

// The defaults describe an opaque red box at sorting order 0, which is what {} stands for in the
// case table; {true, false, 1} is a red ball at order 1.
struct Piece {
    bool ball = false;
    bool blue = false;
    int sortingOrder = 0;
    bool seeThrough = false;
};
struct MergeCase {
    const char* name;
    std::vector<Piece> pieces;
    // Counts pieces folded, not meshes produced: four pieces sharing red give 4 here and 1 in
    // opaqueDraws.
    std::size_t folded;
    std::size_t opaqueDraws;
};

void PrintTo(const MergeCase& c, std::ostream* out) {
    *out << c.name;
}

class StaticMeshMerges : public StaticMeshMergeTest,
                         public testing::WithParamInterface<MergeCase> {};

TEST_P(StaticMeshMerges, LeaveOneDrawPerMaterial) {
    const std::vector<Piece>& pieces = GetParam().pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        std::shared_ptr<Material> material = p.blue ? blue : red;
        if (p.seeThrough) {
            // A fresh material keeps the blend mode off the shared red and blue, which opaque
            // pieces would otherwise pick up.
            material = Material::create(kLit);
            material->setBlendMode(sky::BlendMode::AlphaBlend);
        }
        addPiece({float(i) * 1.5f - 3.0f, 0.0f, 0.0f}, p.ball ? ball : box, material)
            .setSortingOrder(p.sortingOrder);
    }
    EXPECT_EQ(sky::mergeStaticMeshes(root), GetParam().folded);
    EXPECT_EQ(build().opaque.size(), GetParam().opaqueDraws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaticMeshMerges,
    testing::Values(
        MergeCase{"MeshesSharingAMaterial", {{}, {true}, {}, {true}}, 4, 1},
        MergeCase{"EachMaterialApart", {{}, {true}, {false, true}, {true, true}}, 4, 2},
        MergeCase{"OneMeshRepeatedStaysInstanced", {{}, {}, {}}, 0, 1},
        MergeCase{"DrawingOrdersApart", {{}, {true, false, 1}}, 0, 2},
        MergeCase{"SeeThroughLeftAlone", {{false, false, 0, true}, {true, false, 0, true}}, 0, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Turned, stretched and mirrored pieces under a moved root: the folded mesh holds their
// vertices where they stood, with the normals the shader would have given them.
TEST_F(StaticMeshMergeTest, FoldedPiecesKeepTheirPlaceAndTheirNormals) {
    root.transform().setRotation(sky::euler(0.0f, 30.0f, 0.0f));
    auto& turned = addPiece({-2.0f, 0.5f, 0.0f}, box, red);
    turned.transform().setLocalRotation(sky::euler(10.0f, 45.0f, 0.0f));
    turned.transform().setLocalScale({2.0f, 0.5f, 1.0f});
    auto& mirrored = addPiece({2.0f, 0.0f, 1.0f}, ball, red);
    mirrored.transform().setLocalScale({-1.0f, 1.0f, 3.0f});

    struct Expected {
        Vec3 position;
        Vec3 normal;
    };
    std::vector<Expected> expected;
    for (const sky::MeshRenderer* piece : {&turned, &mirrored}) {
        const sky::Mat4 m = piece->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale. Taking the
        // determinant without its sign keeps a mirrored normal on its own side: for scale (-1, 1,
        // 3) the factors are (-3, 3, 1), where the signed -3 would give (3, -3, -1). Nothing is
        // normalised, so lengths are compared too.
        const glm::mat3 cofactor =
            glm::transpose(glm::inverse(glm::mat3(m))) * std::abs(glm::determinant(glm::mat3(m)));
        for (const sky::Vertex& v : piece->mesh()->vertices()) {
            expected.push_back({Vec3(m * Vec4(v.position, 1.0f)), cofactor * v.normal});
        }
    }

    ASSERT_EQ(sky::mergeStaticMeshes(root), 2u);
    EXPECT_FALSE(turned.visible());
    EXPECT_FALSE(mirrored.visible());
    const sky::DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 1u);
    const sky::MeshBatch& batch = list.opaque.front();
    ASSERT_EQ(batch.instanceCount, 1u);
    const sky::Mat4& placed = list.instances[batch.firstInstance];
    const std::vector<sky::Vertex>& merged = batch.mesh->vertices();
    ASSERT_EQ(merged.size(), expected.size());
    EXPECT_EQ(batch.mesh->indexCount(), box->indexCount() + ball->indexCount());
    // Matching by index means the merge has to append the pieces in the order they were added and
    // keep the vertex order within a mesh.
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const Vec3 position = Vec3(placed * Vec4(merged[i].position, 1.0f));
        const Vec3 normal = glm::mat3(placed) * merged[i].normal;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(position[axis], expected[i].position[axis], 1e-4f) << "vertex " << i;
            EXPECT_NEAR(normal[axis], expected[i].normal[axis], 1e-4f) << "normal " << i;
        }
    }
}

} // namespace

#include "core/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using sky::Quat;
using sky::Vec3;

// The local placement of one link of a three-object chain.
struct Link {
    Vec3 position{0.0f};
    Vec3 eulerDegrees{0.0f};
    Vec3 scale{1.0f};
};

struct ChainCase {
    const char* name;
    Link root;
    Link middle;
    Link leaf;
};

std::ostream& operator<<(std::ostream& os, const ChainCase& c) {
    return os << c.name;
}

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void expectSameRotation(Quat a, Quat b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformChain : public testing::TestWithParam<ChainCase> {
protected:
    TransformChain()
        : root(world.createObject("root")), middle(world.createObject("middle", &root)),
          leaf(world.createObject("leaf", &middle)) {
        place(root, GetParam().root);
        place(middle, GetParam().middle);
        place(leaf, GetParam().leaf);
    }

    static void place(sky::SceneObject& object, const Link& link) {
        object.transform().setLocalPosition(link.position);
        object.transform().setLocalEulerAngles(link.eulerDegrees);
        object.transform().setLocalScale(link.scale);
    }

    sky::World world;
    sky::SceneObject& root;
    sky::SceneObject& middle;
    sky::SceneObject& leaf;
};

// World values agree with the composed matrices, whatever mix of plain and turned or
// scaled links the chain has.
TEST_P(TransformChain, WorldValuesMatchTheComposedMatrices) {
    const sky::Transform& t = leaf.transform();
    const sky::Mat4 toWorld = t.localToWorldMatrix();
    const Vec3 local{0.3f, -1.2f, 2.5f};
    expectNear(t.position(), Vec3(toWorld[3]));
    expectNear(t.transformPoint(local), Vec3(toWorld * sky::Vec4(local, 1.0f)));
    expectNear(t.inverseTransformPoint(t.transformPoint(local)), local);
    expectNear(t.forward(), glm::normalize(Vec3(toWorld[2])));
    expectNear(t.right(), glm::normalize(Vec3(toWorld[0])));
}

TEST_P(TransformChain, WorldWritesReadBack) {
    sky::Transform& t = leaf.transform();
    const Quat turn = sky::euler({10.0f, 75.0f, -20.0f});
    t.setPosition({4.0f, -2.0f, 7.0f});
    t.setRotation(turn);
    expectNear(t.position(), {4.0f, -2.0f, 7.0f});
    expectSameRotation(t.rotation(), turn);
}

// A link turned or scaled and then put back is plain again, and one turned after being
// plain is not.
TEST_P(TransformChain, ChangedLinksAreSeen) {
    sky::Transform& m = middle.transform();
    const sky::Transform& t = leaf.transform();
    const Vec3 before = t.position();
    const Quat rotation = m.localRotation();
    const Vec3 scale = m.localScale();
    const auto expectMatrixPosition = [&t] {
        expectNear(t.position(), Vec3(t.localToWorldMatrix()[3]));
    };
    m.setLocalRotation(sky::euler({0.0f, 90.0f, 0.0f}) * rotation);
    m.setLocalScale(scale * 2.0f);
    m.setLocalRotation(rotation);
    m.setLocalScale(scale);
    expectNear(t.position(), before);
    m.setLocalRotation(sky::euler({0.0f, 180.0f, 0.0f}) * rotation);
    expectMatrixPosition();
    m.setLocalRotation(rotation);
    expectNear(t.position(), before);
    m.setLocalScale(scale * 2.0f);
    expectMatrixPosition();
}

// Directions turn with the chain but keep their length whatever the links' scales.
TEST_P(TransformChain, DirectionsRoundTripWithoutScaling) {
    const sky::Transform& t = leaf.transform();
    const Vec3 local{0.3f, -1.2f, 2.5f};
    const Vec3 turned = t.transformDirection(local);
    EXPECT_NEAR(glm::length(turned), glm::length(local), 1e-4f);
    expectNear(t.inverseTransformDirection(turned), local);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChain,
    testing::Values(
        ChainCase{"AllPlain", {{1, 2, 3}}, {{0, 1, 0}}, {{0, 0.6f, 0}}},
        ChainCase{"TurnedRoot", {{1, 0, 0}, {0, 90, 0}}, {{0, 0, 2}}, {{1, 0, 0}}},
        ChainCase{"ScaledMiddle", {{5, 0, 0}}, {{0, 1, 0}, {0, 0, 0}, {2, 3, 2}}, {{1, 1, 1}}},
        ChainCase{"TurnedLeafUnderPlainGroups", {}, {{3, 0, 3}}, {{0, 0.6f, 0}, {0, 45, 0}}},
        ChainCase{"EverythingTurned",
                  {{1, 2, 3}, {10, 20, 30}, {1.5f, 1.5f, 1.5f}},
                  {{0, 1, 0}, {-30, 60, 5}},
                  {{2, 0, 1}, {0, 0, 90}, {1, 2, 1}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Transform, DirectionsIgnoreTheChainsOffsetAndScale) {
    sky::World world;
    auto& parent = world.createObject("parent");
    auto& child = world.createObject("child", &parent);
    parent.transform().setLocalPosition({5, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(Vec3(3));
    child.transform().setLocalEulerAngles({0, 90, 0});
    const sky::Transform& t = child.transform();
    expectNear(t.transformDirection(2.0f * sky::kForward), {0, 0, -2}); // turned half round
    expectNear(t.transformDirection(sky::kUp), sky::kUp);
    expectNear(t.inverseTransformDirection(sky::kRight), {-1, 0, 0});
}

struct LookAtCase {
    const char* name;
    Vec3 offset; // from the looking object to its target, world space
    Vec3 up;
};

std::ostream& operator<<(std::ostream& os, const LookAtCase& c) {
    return os << c.name;
}

const Vec3 kEye{4, 0, -1};

class LookAt : public testing::TestWithParam<LookAtCase> {
protected:
    LookAt() : parent(world.createObject("parent")), eye(world.createObject("eye", &parent)) {
        parent.transform().setLocalPosition({1, 2, 3});
        parent.transform().setLocalEulerAngles({20, 50, 0});
        parent.transform().setLocalScale(Vec3(2));
        eye.transform().setPosition(kEye);
    }

    sky::World world;
    sky::SceneObject& parent;
    sky::SceneObject& eye;
};

// Under a turned, scaled parent the world forward points at the target and the object stays
// upright about the given up: its right is level and its up does not lean below it.
TEST_P(LookAt, FacesTheTargetUprightAboutUp) {
    sky::Transform& t = eye.transform();
    t.lookAt(kEye + GetParam().offset, GetParam().up);
    expectNear(t.forward(), glm::normalize(GetParam().offset));
    const Vec3 up = glm::normalize(GetParam().up);
    EXPECT_NEAR(glm::dot(t.right(), up), 0.0f, 1e-4f);
    EXPECT_GE(glm::dot(t.up(), up), -1e-4f);
    expectNear(t.position(), kEye);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAt,
                         testing::Values(LookAtCase{"Ahead", {0, 0, 3}, sky::kUp},
                                         LookAtCase{"ToTheRight", {4, 0, 0}, sky::kUp},
                                         LookAtCase{"DownAndBehind", {0, -3, -3}, sky::kUp},
                                         LookAtCase{"SidewaysUp", {0, 0, 3}, sky::kRight},
                                         LookAtCase{"StraightAbove", {0, 5, 0}, sky::kUp},
                                         LookAtCase{"Oblique", {-2, 1, 5}, {0, 2, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LookAt, AtItsOwnPositionKeepsTheRotation) {
    sky::Transform& t = eye.transform();
    t.setRotation(sky::euler({0, 30, 0}));
    const Quat before = t.rotation();
    t.lookAt(kEye);
    expectSameRotation(t.rotation(), before);
}

} // namespace

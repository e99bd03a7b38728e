#include "core/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The world pose as the local steps compose it, worked out here without the transforms' own
// world reads, so a stale cached pose shows against it.
struct Composed {
    sky::Mat4 matrix{1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

Composed compose(const sky::Transform& t) {
    Composed c = t.parent() ? compose(*t.parent()) : Composed{};
    c.matrix = c.matrix * glm::translate(sky::Mat4(1.0f), t.localPosition()) *
               glm::mat4_cast(t.localRotation()) * glm::scale(sky::Mat4(1.0f), t.localScale());
    c.rotation = c.rotation * t.localRotation();
    c.scale = c.scale * t.localScale();
    return c;
}

void expectMatchesComposition(const sky::Transform& t) {
    const Composed c = compose(t);
    const Vec3 local{0.3f, -1.2f, 2.5f};
    const Vec3 world{-2.0f, 4.0f, 1.5f};
    expectNear(t.position(), Vec3(c.matrix[3]));
    expectSameRotation(t.rotation(), c.rotation);
    expectNear(t.lossyScale(), c.scale);
    expectNear(t.transformPoint(local), Vec3(c.matrix * sky::Vec4(local, 1.0f)));
    expectNear(t.inverseTransformPoint(world),
               Vec3(glm::inverse(c.matrix) * sky::Vec4(world, 1.0f)));
    const sky::Mat4 m = t.localToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        expectNear(Vec3(m[column]), Vec3(c.matrix[column]));
    }
}

// A turned, scaled chain root > middle > leaf, a sibling of the middle and a second root,
// all read once so that every world pose is cached before a case writes.
class TransformCache : public testing::Test {
public:
    TransformCache()
        : root(world.createObject("root")), middle(world.createObject("middle", &root)),
          sibling(world.createObject("sibling", &root)), leaf(world.createObject("leaf", &middle)),
          other(world.createObject("other")) {
        place(root, {1, 2, 3}, {10, 20, 30}, Vec3(1.5f));
        place(middle, {0, 1, 0}, {-30, 60, 5}, Vec3(1));
        place(sibling, {2, 0, 0}, {0, 0, 0}, Vec3(1));
        place(leaf, {2, 0, 1}, {0, 0, 90}, {1, 2, 1});
        place(other, {-4, 0, 2}, {0, 90, 0}, Vec3(2));
        for (sky::SceneObject* o : {&root, &middle, &sibling, &leaf, &other}) {
            expectMatchesComposition(o->transform());
        }
    }

    static void place(sky::SceneObject& o, Vec3 position, Vec3 degrees, Vec3 scale) {
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(degrees);
        o.transform().setLocalScale(scale);
    }

    sky::World world;
    sky::SceneObject& root;
    sky::SceneObject& middle;
    sky::SceneObject& sibling;
    sky::SceneObject& leaf;
    sky::SceneObject& other;
};

struct CacheWriteCase {
    const char* name;
    void (*write)(TransformCache& f);
};

std::ostream& operator<<(std::ostream& os, const CacheWriteCase& c) {
    return os << c.name;
}

// Placed through its turned and scaled parents, it reads back where it was put.
void placeInWorld(sky::SceneObject& o) {
    const Vec3 position{3, -2, 6};
    const Quat rotation = sky::euler({15, 100, 0});
    o.transform().setPosition(position);
    o.transform().setRotation(rotation);
    expectNear(o.transform().position(), position);
    expectSameRotation(o.transform().rotation(), rotation);
}

class TransformCacheWrite : public TransformCache,
                            public testing::WithParamInterface<CacheWriteCase> {};

// Whatever moved, the leaf and the middle read the pose their chain now composes, and the
// leaf's version tells its caches that it moved.
TEST_P(TransformCacheWrite, DescendantsReadTheNewPose) {
    const unsigned before = leaf.transform().version();
    GetParam().write(*this);
    expectMatchesComposition(leaf.transform());
    expectMatchesComposition(middle.transform());
    EXPECT_NE(leaf.transform().version(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TransformCacheWrite,
    testing::Values(CacheWriteCase{"GrandparentShifted",
                                   [](TransformCache& f) {
                                       f.root.transform().setLocalPosition({7, -1, 0});
                                   }},
                    CacheWriteCase{"GrandparentTurned",
                                   [](TransformCache& f) {
                                       f.root.transform().rotate({0, 40, 0});
                                   }},
                    // The middle is turned, so an uneven scale above it shears the leaf.
                    CacheWriteCase{"GrandparentScaledUnevenly",
                                   [](TransformCache& f) {
                                       f.root.transform().setLocalScale({1, 2, 3});
                                   }},
                    CacheWriteCase{"ParentPlacedInWorld",
                                   [](TransformCache& f) {
                                       f.middle.transform().setPosition({0, 5, 0});
                                       f.middle.transform().setRotation(sky::euler({0, -70, 10}));
                                   }},
                    CacheWriteCase{"LeafPlacedInWorld",
                                   [](TransformCache& f) { placeInWorld(f.leaf); }},
                    CacheWriteCase{"LeafPlacedInWorldUnderAShearingScale",
                                   [](TransformCache& f) {
                                       f.root.transform().setLocalScale({1, 2, 3});
                                       placeInWorld(f.leaf);
                                   }},
                    CacheWriteCase{"LeafReparentedToTheRootInPlace",
                                   [](TransformCache& f) { f.leaf.setParent(&f.root); }},
                    CacheWriteCase{"LeafReparentedToTheRootAsPlaced",
                                   [](TransformCache& f) { f.leaf.setParent(&f.root, false); }},
                    CacheWriteCase{"ParentReparentedToAnotherRoot",
                                   [](TransformCache& f) { f.middle.setParent(&f.other, false); }},
                    CacheWriteCase{"ParentReparentedUnderAMovedRoot",
                                   [](TransformCache& f) {
                                       f.other.transform().setLocalPosition({0, 3, 0});
                                       f.middle.setParent(&f.other, false);
                                   }},
                    CacheWriteCase{"ParentTakenToTheSceneRoot",
                                   [](TransformCache& f) { f.middle.setParent(nullptr, false); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Each write between two reads is seen, however many writes pile up before a read and
// whether the read before it was of the pose or of the version alone.
TEST_F(TransformCache, EveryWriteBetweenReadsIsSeen) {
    sky::Transform& r = root.transform();
    const sky::Transform& t = leaf.transform();
    unsigned last = t.version();
    for (int i = 1; i <= 3; ++i) {
        r.setLocalPosition({float(i), 0, 0});
        r.setLocalPosition({float(i), float(i), 0});
        expectMatchesComposition(t);
        EXPECT_NE(t.version(), last) << "after write " << i;
        last = t.version();
        r.rotate({0, 10, 0});
        EXPECT_NE(t.version(), last) << "after turn " << i;
        last = t.version();
        r.setLocalScale(Vec3(1.0f + float(i)));
        EXPECT_NE(t.version(), last) << "after scale " << i;
        last = t.version();
        expectMatchesComposition(t);
    }
}

TEST_F(TransformCache, ReadsAndUnrelatedWritesKeepTheVersion) {
    const sky::Transform& t = leaf.transform();
    const unsigned before = t.version();
    (void)t.position();
    (void)t.transformPoint({1, 1, 1});
    sibling.transform().setLocalPosition({9, 9, 9});
    other.transform().rotate({0, 45, 0});
    leaf.setActive(false);
    leaf.setActive(true);
    EXPECT_EQ(t.version(), before);
}

// A re-parent that keeps the world pose keeps it under a turned, scaled new parent too,
// and the moved object then follows its new parent only.
TEST_F(TransformCache, ReparentedInPlaceFollowsTheNewParent) {
    sky::Transform& t = sibling.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    sibling.setParent(&other);
    expectNear(t.position(), position);
    expectSameRotation(t.rotation(), rotation);
    expectNear(t.lossyScale(), Vec3(1.5f));
    root.transform().setLocalPosition({0, -8, 0});
    expectNear(t.position(), position);
    other.transform().setLocalPosition({0, -8, 0});
    expectMatchesComposition(t);
}

void expectSameBits(Vec3 a, Vec3 b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
        << a.x << ' ' << a.y << ' ' << a.z << " vs " << b.x << ' ' << b.y << ' ' << b.z;
}

void expectSameBits(Quat a, Quat b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
        << a.w << ' ' << a.x << ' ' << a.y << ' ' << a.z << " vs " << b.w << ' ' << b.x << ' '
        << b.y << ' ' << b.z;
}

// A world write to a cached pose keeps it cached; it must read what a pose composed afresh
// reads, to the bit, tell its caches it moved with every write, and carry its children.
TEST_F(TransformCache, WorldWritesToACachedPoseReadAsComposedAfresh) {
    sky::SceneObject& twin = world.createObject("twin", &middle);
    sky::SceneObject& child = world.createObject("child", &leaf);
    TransformCache::place(twin, {2, 0, 1}, {0, 0, 90}, {1, 2, 1});
    child.transform().setLocalPosition({0, 0, 1});
    const struct {
        Vec3 position;
        Quat rotation;
    } writes[] = {{{3, -2, 6}, sky::euler({15, 100, 0})},
                  {{3.5f, -2, 6}, Quat(1, 0, 0, 0)},
                  {{-0.0f, 1e-7f, 40}, Quat(0.5f, 0.5f, -0.5f, 0.5f)},
                  {{1, 1, 1}, Quat(2, 0, 1, 0)}};
    for (const auto& write : writes) {
        sky::Transform& cached = leaf.transform();
        sky::Transform& stale = twin.transform();
        const Vec3 childBefore = child.transform().position();
        unsigned before = cached.version();
        cached.setRotation(write.rotation);
        EXPECT_NE(cached.version(), before);
        before = cached.version();
        cached.setPosition(write.position);
        EXPECT_NE(cached.version(), before);
        // The twin is made stale before its writes, so its pose is composed at the read.
        stale.setLocalScale({1, 2, 1});
        stale.setRotation(write.rotation);
        stale.setPosition(write.position);
        expectSameBits(cached.localRotation(), stale.localRotation());
        expectSameBits(cached.localPosition(), stale.localPosition());
        expectSameBits(cached.rotation(), stale.rotation());
        expectSameBits(cached.position(), stale.position());
        expectMatchesComposition(cached);
        expectMatchesComposition(child.transform());
        EXPECT_NE(child.transform().position(), childBefore);
    }
}

// A rotation of exactly unit length is taken as it stands and any other is normalised, each
// to the bit of what the normalisation gives; a rotation set in world space, on a cached pose
// or a stale one, under a parent of either kind, is the normalised product with the parent's
// exact inverse.
TEST(Transform, RotationsAreStoredAsTheirNormalisedForm) {
    const Quat rotations[] = {{1, 0, 0, 0},           sky::euler({10, 75, -20}),
                              sky::euler({0, 33, 0}), {0.5f, 0.5f, 0.5f, 0.5f},
                              {2, 0, 1, 0},           {0.7f, 0.1f, -0.7f, 0.1f}};
    sky::World world;
    auto& parent = world.createObject("parent");
    auto& child = world.createObject("child", &parent);
    for (const Quat q : rotations) {
        child.transform().setLocalRotation(q);
        expectSameBits(child.transform().localRotation(), glm::normalize(q));
        for (const Quat above : rotations) {
            for (const bool cached : {false, true}) {
                parent.transform().setLocalRotation(above);
                if (cached) {
                    (void)child.transform().rotation();
                }
                child.transform().setRotation(q);
                const Quat inParent = glm::inverse(parent.transform().rotation()) * q;
                expectSameBits(child.transform().localRotation(), glm::normalize(inParent));
                expectSameRotation(child.transform().rotation(), glm::normalize(q));
            }
        }
    }
}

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

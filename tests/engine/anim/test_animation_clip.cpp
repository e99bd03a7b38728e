#include "core/maths.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

using sky::AnimationClip;
using sky::Vec3;

struct KeyCase {
    const char* name;
    float time;
    Vec3 position;
    float yaw;
};

class ClipKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    // Keys added out of order on purpose: the clip keeps them sorted.
    ClipKeys() : clip("keys", 2.0f) {
        clip.addPositionKey("", 2.0f, {4.0f, 0.0f, 0.0f});
        clip.addPositionKey("", 0.5f, {1.0f, 0.0f, 0.0f});
        clip.addPositionKey("", 1.0f, {2.0f, 2.0f, 0.0f});
        clip.addRotationKey("", 0.5f, sky::euler(0.0f, 0.0f, 0.0f));
        clip.addRotationKey("", 1.5f, sky::euler(0.0f, 90.0f, 0.0f));
    }
    AnimationClip clip;
};

TEST_P(ClipKeys, SampleInterpolatesBetweenKeysAndHoldsOutside) {
    const KeyCase& c = GetParam();
    const sky::JointTrack& track = *clip.findTrack("");
    const Vec3 p = AnimationClip::sample(track.position, c.time);
    EXPECT_NEAR(p.x, c.position.x, 1e-5f);
    EXPECT_NEAR(p.y, c.position.y, 1e-5f);
    const sky::Quat q = AnimationClip::sample(track.rotation, c.time);
    EXPECT_LT(sky::angle(q, sky::euler(0.0f, c.yaw, 0.0f)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipKeys,
    ::testing::Values(KeyCase{"BeforeFirstKeyHoldsIt", 0.0f, {1.0f, 0.0f, 0.0f}, 0.0f},
                      KeyCase{"OnAKey", 1.0f, {2.0f, 2.0f, 0.0f}, 45.0f},
                      KeyCase{"LinearBetweenKeys", 0.75f, {1.5f, 1.0f, 0.0f}, 22.5f},
                      KeyCase{"SecondSpan", 1.5f, {3.0f, 1.0f, 0.0f}, 90.0f},
                      KeyCase{"AfterLastKeyHoldsIt", 3.0f, {4.0f, 0.0f, 0.0f}, 90.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AnimationClip, SingleKeyIsConstant) {
    AnimationClip clip("pose", 1.0f);
    clip.addScaleKey("a", 0.3f, {2.0f, 3.0f, 4.0f});
    for (const float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_EQ(AnimationClip::sample(clip.findTrack("a")->scale, t), Vec3(2.0f, 3.0f, 4.0f));
    }
}

TEST(AnimationClip, SamplePosesTheJointsByPathAndLeavesUnkeyedPartsAlone) {
    sky::World world;
    sky::SceneObject& bot = world.createObject("bot");
    sky::SceneObject& base = world.createObject("joint_base", &bot);
    sky::SceneObject& middle = world.createObject("joint_middle", &base);
    middle.transform().setLocalScale({5.0f, 5.0f, 5.0f});

    AnimationClip clip("lift", 1.0f);
    clip.addPositionKey("", 0.0f, {0.0f, 0.0f, 0.0f});
    clip.addPositionKey("", 1.0f, {0.0f, 2.0f, 0.0f});
    clip.addRotationKey("joint_base/joint_middle", 0.0f, sky::euler(0.0f, 30.0f, 0.0f));

    clip.sample(bot, 5.0f); // clamped to the end
    EXPECT_NEAR(bot.transform().localPosition().y, 2.0f, 1e-6f);
    EXPECT_LT(sky::angle(middle.transform().localRotation(), sky::euler(0.0f, 30.0f, 0.0f)), 0.01f);
    EXPECT_EQ(middle.transform().localScale(), Vec3(5.0f));
    EXPECT_EQ(base.transform().localPosition(), Vec3(0.0f));
}

TEST(AnimationClip, MissingJointIsAContentErrorNamingClipAndPath) {
    sky::World world;
    sky::SceneObject& bot = world.createObject("bot");
    AnimationClip clip("bot_01_walk", 1.0f);
    clip.addPositionKey("joint_base/joint_top", 0.0f, {0.0f, 0.0f, 0.0f});
    EXPECT_EXIT(clip.sample(bot, 0.0f), ::testing::ExitedWithCode(3),
                "bot_01_walk.*joint_base/joint_top");
}

} // namespace

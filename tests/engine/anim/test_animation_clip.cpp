/*
 * Samples animation clips at chosen times and compares the result with hand-computed poses or with
 * the slerp of the neighbouring keys. Two levels are exercised: the static sample, which reads one
 * key list of a track, with or without a cursor, and the member sample, which writes a whole clip
 * to scene objects found by path below the object it is given. The empty path stands for that
 * object itself. Some tests add keys out of time order, because sampling depends on what the clip
 * prepares as keys arrive.
 */
#include "core/maths.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sky::AnimationClip;
using sky::Vec3;

struct KeyCase {
    const char* name;
    float time;
    Vec3 position;
    float yaw;
};

// Position and rotation have different key times, so each list must find its own span: at 1.0 the
// position sits on a key while the rotation is halfway from 0.5 to 1.5, which gives a yaw of 45
// degrees.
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

// At 0.75 the position is halfway from the key at 0.5 to the one at 1.0: (1, 0, 0) and (2, 2, 0)
// give (1.5, 1, 0), and the yaw is a quarter of 90. At 1.5 it is halfway from (2, 2, 0) to (4, 0,
// 0). The time 3.0 lies past the clip's length as well as its last key, and still holds that key.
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
    // The times lie before, on and after the one key. With nothing to interpolate the key must
    // come back unchanged, hence the exact comparison.
    for (const float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_EQ(AnimationClip::sample(clip.findTrack("a")->scale, t), Vec3(2.0f, 3.0f, 4.0f));
    }
}

TEST(AnimationClip, SamplePosesTheJointsByPathAndLeavesUnkeyedPartsAlone) {
    sky::World world;
    sky::SceneObject& bot = world.createObject("bot");
    sky::SceneObject& base = world.createObject("joint_base", &bot);
    sky::SceneObject& middle = world.createObject("joint_middle", &base);
    // A scale other than 1 shows whether sampling resets a part that has no keys: the joint gets a
    // rotation track only, so its scale must survive.
    middle.transform().setLocalScale({5.0f, 5.0f, 5.0f});

    AnimationClip clip("lift", 1.0f);
    clip.addPositionKey("", 0.0f, {0.0f, 0.0f, 0.0f});
    clip.addPositionKey("", 1.0f, {0.0f, 2.0f, 0.0f});
    // The path starts below the object handed to sample, so it does not contain "bot". joint_base
    // is only passed through on the way and has no track of its own.
    clip.addRotationKey("joint_base/joint_middle", 0.0f, sky::euler(0.0f, 30.0f, 0.0f));

    clip.sample(bot, 5.0f); // clamped to the end
    EXPECT_NEAR(bot.transform().localPosition().y, 2.0f, 1e-6f);
    EXPECT_LT(sky::angle(middle.transform().localRotation(), sky::euler(0.0f, 30.0f, 0.0f)), 0.01f);
    EXPECT_EQ(middle.transform().localScale(), Vec3(5.0f));
    EXPECT_EQ(base.transform().localPosition(), Vec3(0.0f));
}

struct SlerpCase {
    const char* name;
    sky::Quat first;
    sky::Quat middle;
    sky::Quat last;
};

class ClipRotationSpans : public ::testing::TestWithParam<SlerpCase> {};

// Sampling takes the keys' angles from what was worked out as they were added; the result
// must still be the slerp of the two keys around the time, to the bit, also once a key has
// landed in front of or between them.
TEST_P(ClipRotationSpans, BetweenTwoKeysIsTheirSlerpToTheBit) {
    const SlerpCase& c = GetParam();
    AnimationClip clip("turn", 2.0f);
    // Adding last, first, middle makes the second key land in front of an existing one and the
    // third split the span between them, so anything stored per span has to be worked out again
    // both times.
    clip.addRotationKey("", 2.0f, c.last);
    clip.addRotationKey("", 0.0f, c.first);
    clip.addRotationKey("", 1.0f, c.middle);
    const std::vector<sky::RotationKey>& keys = clip.findTrack("")->rotation;
    // The clip returns unit rotations even for keys given with another length, so the expected
    // values start from normalised copies.
    const sky::Quat first = glm::normalize(c.first);
    const sky::Quat middle = glm::normalize(c.middle);
    const sky::Quat last = glm::normalize(c.last);
    for (const float time : {0.1f, 0.5f, 0.999f, 1.0f, 1.25f, 1.999f}) {
        SCOPED_TRACE(time);
        // The fraction is spelled out as (time - start) / span to go through the same float
        // arithmetic as a general span. Time 1.0 falls in the second span with fraction 0.
        const sky::Quat expected = time < 1.0f ? sky::slerp(first, middle, (time - 0.0f) / 1.0f)
                                               : sky::slerp(middle, last, (time - 1.0f) / 1.0f);
        EXPECT_EQ(AnimationClip::sample(keys, time), expected);
    }
    // On the end keys the expected value is normalised a second time. That can change the last
    // bit, which matters in an exact comparison.
    EXPECT_EQ(AnimationClip::sample(keys, 0.0f), glm::normalize(first));
    EXPECT_EQ(AnimationClip::sample(keys, 2.0f), glm::normalize(last));
}

// Negating a quaternion leaves the rotation the same but makes the dot product with its neighbours
// negative, so slerp has to flip a sign to take the short way. Keys 0.001 degrees apart bring the
// sine that slerp divides by close to zero, and there the last two keys are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipRotationSpans,
    ::testing::Values(SlerpCase{"Turning", sky::euler(0.0f, 0.0f, 0.0f),
                                sky::euler(0.0f, 90.0f, 0.0f), sky::euler(0.0f, 170.0f, 0.0f)},
                      SlerpCase{"TiltedAndTurned", sky::euler(20.0f, -35.0f, 5.0f),
                                sky::euler(-10.0f, 140.0f, 30.0f),
                                sky::euler(45.0f, 60.0f, -80.0f)},
                      SlerpCase{"OppositeSignsTakeTheShortWay", sky::euler(0.0f, 10.0f, 0.0f),
                                -sky::euler(0.0f, 60.0f, 0.0f), sky::euler(0.0f, 100.0f, 0.0f)},
                      SlerpCase{"CloserThanTheSineAllows", sky::euler(0.0f, 10.0f, 0.0f),
                                sky::euler(0.0f, 10.001f, 0.0f), sky::euler(0.0f, 10.001f, 0.0f)},
                      SlerpCase{"UnnormalisedKeys", sky::Quat(2.0f, 0.0f, 0.2f, 0.0f),
                                sky::Quat(0.0f, 0.0f, 3.0f, 0.5f),
                                sky::Quat(0.5f, 0.5f, 0.5f, 0.5f)}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A cursor carried from sample to sample, whatever the order of the times (on, between and
// outside the keys, forwards, backwards, wrapping round) or a stale value from a longer
// list, gives what a fresh search gives.
TEST(AnimationClip, AKeyCursorGivesWhatASearchGivesInAnyOrderOfTimes) {
    AnimationClip clip("steps", 2.0f);
    const float times[] = {0.0f, 0.3f, 0.55f, 0.8f, 1.1f, 1.4f, 1.6f, 1.85f, 2.0f};
    float value = 1.0f;
    for (const float t : times) {
        // The recurrence gives -0.3, -2.51, -6.267 and so on, moving further at each key, so no
        // two spans look alike and picking a wrong one changes the result.
        value = value * 1.7f - 2.0f;
        clip.addPositionKey("", t, {value, -value, 0.5f * value});
        clip.addRotationKey("", t, sky::euler(value * 7.0f, value * 31.0f, 0.0f));
    }
    const sky::JointTrack& track = *clip.findTrack("");
    const float samples[] = {0.0f, 0.01f, 0.29f, 0.3f,  0.31f, 0.6f, 0.9f,  1.85f, 1.99f,
                             2.0f, 2.5f,  0.05f, 0.05f, 1.2f,  0.7f, -1.0f, 1.5f,  0.3f};
    // There are nine keys, so 7 starts near the end of the list and 99 lies beyond it. Neither may
    // cause a wrong span or a read outside the list.
    for (const sky::KeyCursor start : {sky::KeyCursor(0), sky::KeyCursor(7), sky::KeyCursor(99)}) {
        // Each list gets its own cursor, which lives across the whole run of samples, so each call
        // starts from where the previous time left it.
        sky::KeyCursor positionCursor = start;
        sky::KeyCursor rotationCursor = start;
        for (const float time : samples) {
            SCOPED_TRACE(::testing::Message() << "cursor from " << start << ", time " << time);
            EXPECT_EQ(AnimationClip::sample(track.position, time, positionCursor),
                      AnimationClip::sample(track.position, time));
            EXPECT_EQ(AnimationClip::sample(track.rotation, time, rotationCursor),
                      AnimationClip::sample(track.rotation, time));
        }
    }
}

TEST(AnimationClip, MissingJointIsAContentErrorNamingClipAndPath) {
    sky::World world;
    sky::SceneObject& bot = world.createObject("bot");
    AnimationClip clip("bot_01_walk", 1.0f);
    clip.addPositionKey("joint_base/joint_top", 0.0f, {0.0f, 0.0f, 0.0f});
    // The statement runs in a child process that must end with exit code 3, and the pattern is
    // matched against its error output. bot has no children here, so the path cannot be resolved.
    EXPECT_EXIT(clip.sample(bot, 0.0f), ::testing::ExitedWithCode(3),
                "bot_01_walk.*joint_base/joint_top");
}

} // namespace

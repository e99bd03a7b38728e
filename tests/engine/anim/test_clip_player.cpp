/*
 * Plays hand-made clips on a small object tree and reads back the poses, times and weights that a
 * ClipPlayer produces as the world steps. Each clip moves one value in a way that is easy to
 * invert: a ramp's y gives the sampled time, and a held x gives the mix of weights. Tests set up
 * states, start playback, step the world and then compare. Since a step does both the advancing
 * and the posing, changes made between steps show in the pose only after the next one. Variations
 * of a rule are tables of cases run through fixtures derived from the shared one.
 */
#include "core/heap_allocations.h"
#include "core/maths.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sky::ClipPlayer;
using sky::PlayMode;
using sky::QueueMode;
using sky::Vec3;
using sky::WrapMode;

// Steps of a quarter second add up exactly, so times can be compared without drift.
constexpr float kStep = 0.25f;

// A bot with two joints and a clip player holding:
//   ramp   root y goes 0 -> 1 over its 1 s, so y reads the sampled time
//   long   root y goes 0 -> 1 over 2 s, looping
//   at1    root x held at 1 for 2 s
//   at3    root x held at 3 for 2 s
//   arm    only joint_base/joint_middle x, held at 5 for 2 s
class ClipPlayerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the world exists before the objects
    // made in it. The joints must exist before addClip is called, because a clip with a track for
    // a joint the object lacks is a content error. A clip with a single key holds that value at
    // every time, which is what at1, at3 and arm rely on.
    ClipPlayerTest()
        : ramp("ramp", 1.0f), longRamp("long", 2.0f, WrapMode::Loop), at1("at1", 2.0f),
          at3("at3", 2.0f), arm("arm", 2.0f), bot(world.createObject("bot")),
          middle(world.createObject("joint_middle", &world.createObject("joint_base", &bot))) {
        ramp.addPositionKey("", 0.0f, {0.0f, 0.0f, 0.0f});
        ramp.addPositionKey("", 1.0f, {0.0f, 1.0f, 0.0f});
        longRamp.addPositionKey("", 0.0f, {0.0f, 0.0f, 0.0f});
        longRamp.addPositionKey("", 2.0f, {0.0f, 1.0f, 0.0f});
        at1.addPositionKey("", 0.0f, {1.0f, 0.0f, 0.0f});
        at3.addPositionKey("", 0.0f, {3.0f, 0.0f, 0.0f});
        arm.addPositionKey("joint_base/joint_middle", 0.0f, {5.0f, 0.0f, 0.0f});
        player = &bot.addComponent<ClipPlayer>();
        for (const sky::AnimationClip* clip : {&ramp, &longRamp, &at1, &at3, &arm}) {
            player->addClip(*clip);
        }
    }

    // Runs whole steps, rounding up: 0.75 gives three steps and 0.3 gives two. The small margin
    // keeps a rounding error in the argument from adding a step.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
            world.step(kStep);
        }
    }
    Vec3 pose() const { return bot.transform().localPosition(); }
    // The name must be one the player holds, since asking for an unknown state ends the process.
    sky::ClipState& state(const char* name) { return player->state(name); }

    sky::World world;
    sky::AnimationClip ramp;
    sky::AnimationClip longRamp;
    sky::AnimationClip at1;
    sky::AnimationClip at3;
    sky::AnimationClip arm;
    sky::SceneObject& bot;
    sky::SceneObject& middle;
    ClipPlayer* player = nullptr;
};

// One playback from a fresh player. The seconds are real time to run, while expectedTime is the
// state's own time afterwards, which differs from the pose once a clip has ended and rewound.
struct WrapCase {
    const char* name;
    WrapMode mode;
    float speed;
    float startTime;
    float seconds;
    float expectedY; // the pose sampled last
    bool playing;
    float expectedTime;
};

class ClipPlayerWrap : public ClipPlayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ClipPlayerWrap, TimeRunsPastTheEndsAsTheModeSays) {
    const WrapCase& c = GetParam();
    state("ramp").setWrapMode(c.mode);
    state("ramp").setSpeed(c.speed);
    ASSERT_TRUE(player->play("ramp"));
    // A set time uses up one step: from 0.5, two steps sample 0.5 and then 0.75. Cases that start
    // at 0 skip the call, so their first step already advances.
    if (c.startTime != 0.0f) {
        state("ramp").setTime(c.startTime); // sampled as it is by the next evaluation
    }
    run(c.seconds);
    EXPECT_NEAR(pose().y, c.expectedY, 1e-5f);
    EXPECT_EQ(player->isPlaying("ramp"), c.playing);
    EXPECT_NEAR(state("ramp").time(), c.expectedTime, 1e-5f);
}

// A Once clip shows its last frame, stops and rewinds in the same step: after 1.0 s the pose reads
// 1 while the time reads 0, and later steps leave the pose there. PingPong keeps time over the way
// there and back, so on a 1 s clip 1.25 s stays 1.25 and poses 0.75, while 2.25 s wraps to 0.25.
// ClampForever lets time run on to 3.0 with the pose held. Backwards from 1.0, the two steps
// sample 1.0 and then 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPlayerWrap,
    ::testing::Values(
        WrapCase{"OnceBeforeItsEnd", WrapMode::Once, 1.0f, 0.0f, 0.75f, 0.75f, true, 0.75f},
        WrapCase{"OnceStopsAndRewindsAtItsEnd", WrapMode::Once, 1.0f, 0.0f, 1.25f, 1.0f, false,
                 0.0f},
        WrapCase{"DefaultIsOnce", WrapMode::Default, 1.0f, 0.0f, 1.0f, 1.0f, false, 0.0f},
        WrapCase{"LoopWraps", WrapMode::Loop, 1.0f, 0.0f, 1.25f, 0.25f, true, 0.25f},
        WrapCase{"PingPongReverses", WrapMode::PingPong, 1.0f, 0.0f, 1.25f, 0.75f, true, 1.25f},
        WrapCase{"PingPongComesBack", WrapMode::PingPong, 1.0f, 0.0f, 2.25f, 0.25f, true, 0.25f},
        WrapCase{"ClampForeverHoldsTheLastFrameAndPlaysOn", WrapMode::ClampForever, 1.0f, 0.0f,
                 3.0f, 1.0f, true, 3.0f},
        WrapCase{"DoubleSpeed", WrapMode::Loop, 2.0f, 0.0f, 0.25f, 0.5f, true, 0.5f},
        WrapCase{"HalfSpeed", WrapMode::Loop, 0.5f, 0.0f, 0.5f, 0.25f, true, 0.25f},
        WrapCase{"BackwardsLoopWrapsToTheEnd", WrapMode::Loop, -1.0f, 0.0f, 0.25f, 0.75f, true,
                 0.75f},
        WrapCase{"BackwardsOnceFromTheStartEndsAtOnce", WrapMode::Once, -1.0f, 0.0f, 0.25f, 0.0f,
                 false, 0.0f},
        WrapCase{"BackwardsOnceFromTheEndPlaysDown", WrapMode::Once, -1.0f, 1.0f, 0.5f, 0.75f, true,
                 0.75f},
        WrapCase{"JumpIsSampledBeforeItAdvances", WrapMode::Loop, 1.0f, 0.5f, 0.5f, 0.75f, true,
                 0.75f},
        WrapCase{"JumpPastTheEndOfALoopIsRemapped", WrapMode::Loop, 1.0f, 2.5f, 0.25f, 0.5f, true,
                 0.5f},
        WrapCase{"JumpPastTheEndOfAOnceEndsIt", WrapMode::Once, 1.0f, 4.0f, 0.25f, 1.0f, false,
                 0.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The values tell the two modes apart. Looping, 2.5 s of the 2 s clip is time 0.5 and y 0.25; if
// the player's PingPong had won over the clip's own mode, it would be time 1.5 and y 0.75.
TEST_F(ClipPlayerTest, TheClipsModeAndThenThePlayersApplyWhenTheStateSaysDefault) {
    state("long").setWrapMode(WrapMode::Default); // the clip loops
    player->setWrapMode(WrapMode::PingPong);      // for ramp, whose clip has no mode
    player->play("long");
    run(2.5f);
    EXPECT_NEAR(pose().y, 0.25f, 1e-5f);
    player->play("ramp");
    run(1.25f);
    EXPECT_NEAR(pose().y, 0.75f, 1e-5f);
}

struct TimeScaleCase {
    const char* name;
    float timeScale;
    float realSeconds;
    float expectedY;
};

class ClipPlayerTimeScale : public ClipPlayerTest,
                            public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(ClipPlayerTimeScale, PlaybackFollowsScaledTime) {
    const TimeScaleCase& c = GetParam();
    player->play("ramp");
    // This first step runs at normal scale, so every case starts from y 0.25 before the scale
    // changes.
    world.step(kStep);
    world.setTimeScale(c.timeScale);
    run(c.realSeconds);
    EXPECT_NEAR(pose().y, c.expectedY, 1e-5f);
    EXPECT_TRUE(player->isPlaying("ramp"));
}

// Scaled time adds to the 0.25 already played: 1.0 real second at half scale gives 0.5 more, hence
// 0.75. At scale 0 the clip stays where it is but still counts as playing.
INSTANTIATE_TEST_SUITE_P(Cases, ClipPlayerTimeScale,
                         ::testing::Values(TimeScaleCase{"Normal", 1.0f, 0.5f, 0.75f},
                                           TimeScaleCase{"Half", 0.5f, 1.0f, 0.75f},
                                           TimeScaleCase{"FrozenAtZero", 0.0f, 5.0f, 0.25f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The arm is on layer 1 and the ramp on layer 0, so starting at1 on layer 0 stops the ramp in both
// modes, and the arm just under StopAll. A stopped state goes back to time 0 and weight 0, and the
// started one has full weight before any step.
TEST_F(ClipPlayerTest, PlayStopsItsLayerOrEverythingAndRewindsWhatItStops) {
    struct Case {
        PlayMode mode;
        bool otherLayerPlays;
    };
    for (const Case c : {Case{PlayMode::StopSameLayer, true}, Case{PlayMode::StopAll, false}}) {
        SCOPED_TRACE(int(c.mode));
        // Clears what the previous round left playing, so both modes start from the same state.
        player->stop();
        state("arm").setLayer(1);
        player->play("arm");
        player->play("ramp");
        run(0.5f);
        EXPECT_TRUE(player->play("at1", c.mode));
        EXPECT_FALSE(player->isPlaying("ramp"));
        EXPECT_EQ(state("ramp").time(), 0.0f);
        EXPECT_EQ(state("ramp").weight(), 0.0f);
        EXPECT_EQ(player->isPlaying("arm"), c.otherLayerPlays);
        EXPECT_TRUE(player->isPlaying("at1"));
        EXPECT_EQ(state("at1").weight(), 1.0f);
    }
}

// After 0.5 s and one more step the pose reads 0.75; a rewind by the second play would give 0.25.
TEST_F(ClipPlayerTest, PlayingAPlayingStateAgainDoesNotRewindIt) {
    player->play("ramp");
    run(0.5f);
    EXPECT_TRUE(player->play("ramp"));
    world.step(kStep);
    EXPECT_NEAR(pose().y, 0.75f, 1e-5f);
}

// A failed play must not stop what is playing, so the ramp is checked again after both failures.
// Without a name, play uses the default clip and fails when there is none.
TEST_F(ClipPlayerTest, PlayWithoutSuchAStateReturnsFalseAndChangesNothing) {
    player->play("ramp");
    EXPECT_FALSE(player->play("bot_01_wlak"));
    EXPECT_FALSE(player->play()); // no default clip
    EXPECT_TRUE(player->isPlaying("ramp"));
    player->setDefaultClip("at3");
    EXPECT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying("at3"));
}

TEST_F(ClipPlayerTest, StopRewindsOneOrAll) {
    player->play("ramp");
    state("arm").setLayer(1);
    player->play("arm");
    run(0.5f);
    player->stop("ramp");
    EXPECT_FALSE(player->isPlaying("ramp"));
    EXPECT_EQ(state("ramp").time(), 0.0f);
    // Asked without a name, isPlaying tells whether any state plays, and here the arm still does.
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(state("arm").time(), 0.0f);
}

// The seconds count from the crossFade call, which sets a fade of 1 s. At1 and at3 are held, so x
// depends on their weights alone and not on how far either has played.
struct CrossFadeCase {
    const char* name;
    PlayMode mode;
    float seconds;
    float expectedX;
    bool fromPlays;
    bool otherLayerPlays;
    float otherLayerWeight;
};

class ClipPlayerCrossFade : public ClipPlayerTest,
                            public ::testing::WithParamInterface<CrossFadeCase> {};

TEST_P(ClipPlayerCrossFade, FadesTheTargetInAndTheOthersOutThenStopsThem) {
    const CrossFadeCase& c = GetParam();
    // The arm moves a different joint, so it takes no share of the root's x, and its weight shows
    // by itself whether the fade reached layer 1.
    state("arm").setLayer(1);
    player->play("arm");
    player->play("at1");
    world.step(kStep);
    EXPECT_TRUE(player->crossFade("at3", 1.0f, c.mode));
    run(c.seconds);
    EXPECT_NEAR(pose().x, c.expectedX, 1e-5f);
    EXPECT_EQ(player->isPlaying("at1"), c.fromPlays);
    EXPECT_EQ(player->isPlaying("arm"), c.otherLayerPlays);
    EXPECT_NEAR(state("arm").weight(), c.otherLayerWeight, 1e-5f);
    EXPECT_TRUE(player->isPlaying("at3"));
}

// A quarter of the way the weights are 0.75 and 0.25, so x is 0.75 * 1 + 0.25 * 3 = 1.5. When the
// fade is done, at1 has played 1.25 s of its 2 s, so it is the fade that stops it and not its own
// end. StopAll fades the arm at the same rate, to 0.5 half way, and then stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPlayerCrossFade,
    ::testing::Values(
        CrossFadeCase{"QuarterWay", PlayMode::StopSameLayer, 0.25f, 1.5f, true, true, 1.0f},
        CrossFadeCase{"HalfWay", PlayMode::StopSameLayer, 0.5f, 2.0f, true, true, 1.0f},
        CrossFadeCase{"DoneStopsTheFadedOut", PlayMode::StopSameLayer, 1.0f, 3.0f, false, true,
                      1.0f},
        CrossFadeCase{"StopAllFadesOtherLayersAlike", PlayMode::StopAll, 0.5f, 2.0f, true, true,
                      0.5f},
        CrossFadeCase{"StopAllStopsOtherLayersToo", PlayMode::StopAll, 1.0f, 3.0f, false, false,
                      0.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The fade ends at 0.5 s and the clip at 1 s. At 0.75 s the ramp therefore plays alone, and one
// more step brings it to its end, where it stops and rewinds like a clip started by play.
TEST_F(ClipPlayerTest, ANonLoopingCrossFadeTargetStopsAtItsEnd) {
    player->play("at1");
    player->crossFade("ramp", 0.5f);
    run(0.75f);
    EXPECT_TRUE(player->isPlaying("ramp"));
    EXPECT_FALSE(player->isPlaying("at1"));
    run(0.25f);
    EXPECT_FALSE(player->isPlaying("ramp"));
    EXPECT_EQ(state("ramp").time(), 0.0f);
}

// Each call reports failure in its own return value, a reference that is not valid in the queued
// case. The step afterwards would show a fade that had been started on at1 in spite of the
// failure.
TEST_F(ClipPlayerTest, CrossFadeOfAnUnknownStateReturnsFalse) {
    player->play("at1");
    EXPECT_FALSE(player->crossFade("at9", 0.5f));
    EXPECT_FALSE(player->blend("at9"));
    EXPECT_FALSE(player->playQueued("at9").valid());
    world.step(kStep);
    EXPECT_EQ(state("at1").weight(), 1.0f);
}

// Unlike a cross-fade, blend leaves at1 at full weight. At3 climbs 0.25 a step and then stays at
// its target: the second run lasts longer than the rest of the fade, and the weight still reads
// 0.5.
TEST_F(ClipPlayerTest, BlendMovesOneWeightAndLeavesTheOthers) {
    player->play("at1");
    EXPECT_TRUE(player->blend("at3", 0.5f, 0.5f));
    run(0.25f);
    EXPECT_NEAR(state("at3").weight(), 0.25f, 1e-5f);
    run(0.5f);
    EXPECT_NEAR(state("at3").weight(), 0.5f, 1e-5f);
    EXPECT_EQ(state("at1").weight(), 1.0f);
    // 1.5 of weight in one layer is normalised: (1 * 1 + 0.5 * 3) / 1.5
    EXPECT_NEAR(pose().x, 2.5f / 1.5f, 1e-5f);
    player->blend("at3", 0.0f, 0.25f);
    world.step(kStep);
    EXPECT_EQ(state("at3").weight(), 0.0f);
    EXPECT_NEAR(pose().x, 1.0f, 1e-5f);
}

// The state at3 is the upper one and at1 the lower. An upperLayer of 0 puts both in one layer,
// where weights are shared out instead of taken from the top down.
struct LayerCase {
    const char* name;
    int upperLayer;
    float upperWeight;
    float lowerWeight;
    float expectedX;
};

class ClipPlayerLayers : public ClipPlayerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(ClipPlayerLayers, HigherLayersTakeTheirShareFirst) {
    const LayerCase& c = GetParam();
    state("at3").setLayer(c.upperLayer);
    player->play("at3");
    // In the shared layer this play stops at3, so it is brought back by a blend over zero seconds,
    // which starts it without stopping at1. On separate layers both already play, and setting the
    // weight is enough.
    player->play("at1", c.upperLayer == 0 ? PlayMode::StopAll : PlayMode::StopSameLayer);
    if (c.upperLayer == 0) {
        player->blend("at3", c.upperWeight, 0.0f); // back into the same layer as at1
    } else {
        state("at3").setWeight(c.upperWeight);
    }
    state("at1").setWeight(c.lowerWeight);
    world.step(kStep);
    EXPECT_NEAR(pose().x, c.expectedX, 1e-4f);
}

// A higher layer takes its weight first and the next one divides what is left: half at 3 and half
// at 1 gives 2. The sum is then scaled to a full weight, so a lone state at 0.2 still poses 3.
// Within one layer, 0.3 and 0.1 mix as (0.3 * 3 + 0.1 * 1) / 0.4 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPlayerLayers,
    ::testing::Values(LayerCase{"FullUpperHidesLower", 1, 1.0f, 1.0f, 3.0f},
                      LayerCase{"HalfUpperLeavesHalf", 1, 0.5f, 1.0f, 2.0f},
                      // 0.5 above, then 80% of the 50% left: 0.4; mixed as 0.5 : 0.4
                      LayerCase{"LowerGetsItsShareOfWhatIsLeft", 1, 0.5f, 0.8f, 1.9f / 0.9f},
                      LayerCase{"LowWeightsOfALoneLayerPlayInFull", 1, 0.2f, 0.0f, 3.0f},
                      LayerCase{"SameLayerAboveOneIsNormalised", 0, 1.0f, 1.0f, 2.0f},
                      LayerCase{"SameLayerBelowOneIsProportional", 0, 0.3f, 0.1f, 2.5f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Shares are worked out for each joint. The arm has full weight above but no track for the root,
// so at3 still gets the root in full. The starting value of 9 shows whether the clip wrote to the
// joint, and that stopping the clip does not bring the old pose back.
TEST_F(ClipPlayerTest, AJointAHigherLayerLeavesAloneGoesToTheLowerLayers) {
    middle.transform().setLocalPosition({9.0f, 0.0f, 0.0f});
    state("arm").setLayer(1);
    player->play("arm");
    player->play("at3");
    world.step(kStep);
    EXPECT_NEAR(middle.transform().localPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(pose().x, 3.0f, 1e-5f);
    player->stop("arm");
    world.step(kStep);
    EXPECT_NEAR(middle.transform().localPosition().x, 5.0f, 1e-5f); // unanimated: kept
}

// For a late step that turns a joint on top of its clip pose: whether this frame's playback
// gave the joint its rotation, also where a clip held it where it was already, alone or in a
// mix, and no longer once no playing clip turns it.
TEST_F(ClipPlayerTest, TellsWhetherThisFramesPlaybackTurnedAJoint) {
    sky::AnimationClip turn("turn", 2.0f);
    turn.addRotationKey("joint_base/joint_middle", 0.0f, sky::euler(0.0f, 30.0f, 0.0f));
    player->addClip(turn);
    const sky::Transform& joint = middle.transform();
    // On a layer of its own, at1 does not stop the turn when it is played, so the first check sees
    // two states playing together.
    state("at1").setLayer(1);
    player->play("turn");
    player->play("at1");
    world.step(kStep);
    EXPECT_TRUE(player->posedRotation(joint));
    EXPECT_FALSE(player->posedRotation(bot.transform())); // moved, never turned
    player->stop("at1");
    world.step(kStep); // alone, and held where it was
    EXPECT_TRUE(player->posedRotation(joint));
    // Two steps make up the whole fade: after the first the turn still has half its weight, and
    // after the second it has stopped. The joint then keeps its 30 degrees although no clip gives
    // them any more, so the rotation alone cannot answer the question.
    player->crossFade("at3", 2.0f * kStep);
    world.step(kStep);
    EXPECT_TRUE(player->posedRotation(joint)); // in a mix, fading out
    world.step(kStep);
    EXPECT_FALSE(player->isPlaying("turn"));
    EXPECT_FALSE(player->posedRotation(joint));
    EXPECT_NEAR(sky::angle(joint.localRotation(), sky::euler(0.0f, 30.0f, 0.0f)), 0.0f, 1e-3f);
}

// A world running ahead unseen (Watch again) poses only what something other than the
// picture reads; a pose that is only seen keeps its clip's time and catches up once drawn.
struct UnseenCase {
    const char* name;
    bool poseWhileUnseen;
    float unseenY; // of the 2 s ramp, a quarter second seen and a half unseen
};

class ClipPlayerUnseen : public ClipPlayerTest, public ::testing::WithParamInterface<UnseenCase> {};

TEST_P(ClipPlayerUnseen, APoseOnlySeenRestsWhileTheWorldRunsUnseen) {
    player->setPoseWhileUnseen(GetParam().poseWhileUnseen);
    player->play("long");
    world.step(kStep);
    world.setRendering(false);
    run(2.0f * kStep);
    EXPECT_FLOAT_EQ(pose().y, GetParam().unseenY);
    EXPECT_FLOAT_EQ(state("long").time(), 0.75f) << "its clip keeps time";
    world.setRendering(true);
    // This step brings the time to 1.0 s, so both cases must meet at 0.5, whether or not the pose
    // rested before.
    world.step(kStep);
    EXPECT_FLOAT_EQ(pose().y, 0.5f) << "drawn again, where it would be";
}

INSTANTIATE_TEST_SUITE_P(Poses, ClipPlayerUnseen,
                         ::testing::Values(UnseenCase{"Posed", true, 0.375f},
                                           UnseenCase{"OnlySeen", false, 0.125f}),
                         [](const auto& row) { return std::string(row.param.name); });

// Queuing a name makes a separate state each time, so one clip can wait twice behind itself. The
// references can be asked whether they are still valid, which matters because a duplicate is
// removed once it has played.
TEST_F(ClipPlayerTest, QueuedStatesPlayOneAfterTheOtherAndCleanUp) {
    player->play("ramp");
    run(0.5f);
    sky::ClipStateRef first = player->playQueued("ramp");
    sky::ClipStateRef second = player->playQueued("ramp");
    ASSERT_TRUE(first.valid());
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), &state("ramp")); // a duplicate
    // The seconds add to the rows before. The checks fall at 0.75, 1.25, 2.25 and 3.25 s, a step
    // after each handover, with the handovers at 1, 2 and 3 s.
    struct Check {
        float seconds;
        float expectedY;
        bool firstValid;
        bool secondValid;
        bool playing;
    };
    const Check checks[] = {
        {0.25f, 0.75f, true, true, true}, // the original goes on
        {0.5f, 0.25f, true, true, true},  // the first duplicate took over at 1 s
        {1.0f, 0.25f, false, true, true}, // the first cleaned up, the second took over
        {1.0f, 0.0f, false, false, false},
    };
    for (const Check& c : checks) {
        run(c.seconds);
        SCOPED_TRACE(world.time().time);
        if (c.playing) {
            EXPECT_NEAR(pose().y, c.expectedY, 1e-5f);
        }
        EXPECT_EQ(first.valid(), c.firstValid);
        EXPECT_EQ(second.valid(), c.secondValid);
        // Asking by name also counts duplicates: the original ends at 1 s, yet the answer stays
        // true while either duplicate plays.
        EXPECT_EQ(player->isPlaying("ramp"), c.playing);
    }
    EXPECT_FALSE(player->isPlaying());
}

// A queued state waits until nothing plays on any layer. The arm ends at 2 s, so at 2.25 s the
// ramp has played one step.
TEST_F(ClipPlayerTest, QueuedWaitsForEveryLayerAndPlayNowStartsAtOnce) {
    state("arm").setLayer(1);
    state("arm").setWrapMode(WrapMode::Once);
    player->play("arm");
    sky::ClipStateRef waiting = player->playQueued("ramp");
    run(1.75f);
    EXPECT_FALSE(player->isPlaying("ramp")); // arm, on another layer, plays until 2 s
    run(0.5f);
    EXPECT_TRUE(player->isPlaying("ramp"));
    ASSERT_TRUE(waiting.valid());
    EXPECT_NEAR(waiting->time(), 0.25f, 1e-5f);

    // PlayNow enables the new state before any step. It starts on layer 0, where the queued ramp
    // is playing, so that duplicate is stopped and removed and its reference turns invalid.
    sky::ClipStateRef now = player->playQueued("at3", QueueMode::PlayNow);
    ASSERT_TRUE(now.valid());
    EXPECT_TRUE(now->enabled());
    EXPECT_FALSE(waiting.valid()); // stopped by a play on its layer
    world.step(kStep);
    EXPECT_NEAR(pose().x, 3.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, SyncLayerKeepsLoopsOfDifferentLengthsInPhase) {
    state("ramp").setWrapMode(WrapMode::Loop);
    player->play("ramp");
    // A blend over zero seconds brings the second loop in at full weight without stopping the
    // first, which a play on the same layer would do.
    player->blend("long", 1.0f, 0.0f);
    player->syncLayer(0);
    run(1.0f);
    // Normalised speeds 1 and 0.5 at equal weights: 0.75 a second.
    EXPECT_NEAR(state("ramp").normalizedTime(), 0.75f, 1e-5f);
    EXPECT_NEAR(state("long").normalizedTime(), 0.75f, 1e-5f);
    EXPECT_NEAR(state("long").time(), 1.5f, 1e-5f);
    // More weight on the slower clip slows the shared pace. Half a second at 0.625 adds 0.3125 to
    // 0.75, and the sum wraps past 1 to 0.0625.
    state("long").setWeight(3.0f);
    run(0.5f); // (1 * 1 + 3 * 0.5) / 4 = 0.625 a second
    EXPECT_NEAR(state("ramp").normalizedTime(), 0.75f + 0.3125f - 1.0f, 1e-5f);
}

// Deactivation stops what plays, and a play in the same frame has no effect. Once a step has
// passed, a play on the inactive object is accepted but stays at time 0, and it runs from there
// after reactivation. As something is then already playing, the default clip is not started.
TEST_F(ClipPlayerTest, PlayOnTheFrameOfDeactivationIsCancelledLaterWaitsForReactivation) {
    player->setDefaultClip("at1");
    player->play("ramp");
    bot.setActive(false);
    EXPECT_FALSE(player->isPlaying("ramp"));
    player->play("ramp");
    EXPECT_FALSE(player->isPlaying("ramp"));
    world.step(kStep);
    player->play("ramp");
    world.step(kStep);
    EXPECT_TRUE(player->isPlaying("ramp"));
    EXPECT_EQ(state("ramp").time(), 0.0f); // not sampled while inactive
    bot.setActive(true);
    run(0.5f);
    EXPECT_TRUE(player->isPlaying("ramp"));
    EXPECT_FALSE(player->isPlaying("at1")); // the default does not override it
    EXPECT_NEAR(pose().y, 0.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, TheDefaultClipPlaysOnActivationWhenNothingElseDoes) {
    player->setDefaultClip("at3");
    bot.setActive(false);
    // A step between switching off and on puts the reactivation in a later frame than the
    // deactivation.
    world.step(kStep);
    bot.setActive(true);
    // The default clip starts within setActive itself, so no step is needed before asking.
    EXPECT_TRUE(player->isPlaying("at3"));
    player->setPlayAutomatically(false);
    player->stop();
    bot.setActive(false);
    world.step(kStep);
    bot.setActive(true);
    EXPECT_FALSE(player->isPlaying());
}

// Records the root's height as each hook sees it, and pins the middle joint in lateUpdate.
class PoseWatcher : public sky::Component {
public:
    void update() override { seenInUpdate.push_back(sceneObject().transform().localPosition().y); }
    // Runs after the clips have posed the joints, so the position set here is the one that remains
    // at the end of the frame.
    void lateUpdate() override {
        seenInLateUpdate.push_back(sceneObject().transform().localPosition().y);
        sceneObject().child("joint_base/joint_middle").transform().setLocalPosition(pinned);
    }
    std::vector<float> seenInUpdate;
    std::vector<float> seenInLateUpdate;
    Vec3 pinned{0.0f, 7.0f, 0.0f};
};

TEST_F(ClipPlayerTest, SampledAfterUpdateAndBeforeLateUpdateWhichMayOverrideAJoint) {
    PoseWatcher& watcher = bot.addComponent<PoseWatcher>();
    state("ramp").setWrapMode(WrapMode::Loop);
    state("arm").setLayer(1);
    player->play("ramp");
    player->play("arm");
    run(0.5f);
    // In update the root still has the pose of the frame before, 0 and then 0.25, while lateUpdate
    // in the same two frames sees 0.25 and 0.5. The sampling must therefore come between them.
    EXPECT_EQ(watcher.seenInUpdate, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(watcher.seenInLateUpdate, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(middle.transform().localPosition(), watcher.pinned);
}

// Disabling also halts the state's time without stopping it. After two disabled steps the next
// enabled one gives 0.5, going on from 0.25.
TEST_F(ClipPlayerTest, DisabledPlayerIsNotSampled) {
    player->play("ramp");
    world.step(kStep);
    player->setEnabled(false);
    run(0.5f);
    EXPECT_NEAR(pose().y, 0.25f, 1e-5f);
    player->setEnabled(true);
    world.step(kStep);
    EXPECT_NEAR(pose().y, 0.5f, 1e-5f);
}

// The pattern repeats every 8 frames, which is 2 s: the fade target changes every 4 frames, and a
// ramp duplicate of 1 s starts every 8, so it has ended before the next is made.
TEST_F(ClipPlayerTest, SteadyPlaybackAllocatesNothing) {
    state("arm").setLayer(1);
    state("ramp").setLayer(2);
    player->play("arm");
    const auto frame = [&](int i) {
        if (i % 4 == 0) {
            player->crossFade(i % 8 == 0 ? "at1" : "at3", 0.5f);
        }
        if (i % 8 == 0) {
            player->playQueued("ramp", QueueMode::PlayNow); // the last duplicate has ended
        }
        world.step(kStep);
    };
    // Two full cycles let the player's storage grow to what the pattern needs. The 64 frames
    // counted after them go through the same calls and must not allocate at all.
    for (int i = 0; i < 16; ++i) {
        frame(i);
    }
    const std::size_t before = sky::heapAllocations();
    for (int i = 16; i < 80; ++i) {
        frame(i);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

// The player keeps where each key list was sampled from frame to frame; seeks, wraps, jumps
// and a swap to a clip with fewer keys must still pose what the clip gives at that time.
TEST_F(ClipPlayerTest, PosesFollowTheClipThroughSeeksWrapsAndClipSwaps) {
    sky::AnimationClip steps("steps", 2.0f, WrapMode::Loop);
    float value = 1.0f;
    // The keys are unevenly spaced, and the values follow v = 1.7 v - 2, starting at -0.3 and
    // -2.51, so the slope changes from one interval to the next and a pose taken from the wrong
    // one stands out.
    for (const float t : {0.0f, 0.3f, 0.55f, 0.8f, 1.1f, 1.4f, 1.6f, 1.85f, 2.0f}) {
        value = value * 1.7f - 2.0f;
        steps.addPositionKey("", t, {0.0f, value, 0.0f});
    }
    sky::AnimationClip twoKeys("twoKeys", 2.0f, WrapMode::Loop);
    twoKeys.addPositionKey("", 0.0f, {0.0f, -4.0f, 0.0f});
    twoKeys.addPositionKey("", 2.0f, {0.0f, 4.0f, 0.0f});
    player->addClip(steps);
    player->play("steps");
    // Compares exactly with the clip sampled afresh at the state's time, so keeping a position
    // must not change even the last bit. This needs a looping clip: one that ended would rewind,
    // and the time would no longer be the one posed.
    const auto expectPose = [&](const sky::AnimationClip& clip, const char* when) {
        SCOPED_TRACE(when);
        const float time = state("steps").time();
        EXPECT_EQ(pose().y, sky::AnimationClip::sample(clip.findTrack("")->position, time).y);
    };
    // Twelve steps of 0.2 s cover 2.4 s, so the 2 s clip passes its end once.
    for (int i = 0; i < 12; ++i) { // over the end and round again
        world.step(0.2f);
        expectPose(steps, "playing on");
    }
    state("steps").setTime(0.35f);
    world.step(0.2f);
    expectPose(steps, "seek backwards");
    state("steps").setTime(1.9f);
    world.step(0.2f);
    expectPose(steps, "jump forwards");
    world.step(0.25f);
    expectPose(steps, "wrapped");
    // Each step now goes back 0.6 s. From 0.15 the times are about 1.55, 0.95, 0.35 and 1.75, so
    // the start is passed twice.
    state("steps").setSpeed(-3.0f);
    for (int i = 0; i < 4; ++i) {
        world.step(0.2f);
        expectPose(steps, "backwards");
    }
    state("steps").setTime(1.95f);
    // A step of no length still evaluates, which moves the kept position into the last interval,
    // between 1.85 and 2.0 s, just before the swap.
    world.step(0.0f);
    // The second argument is the name the clip is held under, so this one takes the place of the
    // old clip in "steps". It has a single interval, and at 1.5 s its y is -4 + 8 * 0.75 = 2.
    player->addClip(twoKeys, "steps"); // the cursors pointed far into the old clip's keys
    player->play("steps");
    state("steps").setTime(1.5f);
    world.step(0.2f);
    expectPose(twoKeys, "swapped");
}

TEST_F(ClipPlayerTest, MissingNamesAskedForByContentStopWithAMessageNamingThem) {
    EXPECT_EXIT(player->state("bot_01_wlak"), ::testing::ExitedWithCode(3),
                "\"bot\" has no clip \"bot_01_wlak\"");
    EXPECT_EXIT(player->setDefaultClip("idle"), ::testing::ExitedWithCode(3), "no clip \"idle\"");
    // The parent joint_base exists but joint_top does not, so the whole path has to be found. The
    // mistake is reported when the clip is added, before anything plays it.
    sky::AnimationClip lost("bot_01_walk", 1.0f);
    lost.addPositionKey("joint_base/joint_top", 0.0f, {0.0f, 0.0f, 0.0f});
    EXPECT_EXIT(player->addClip(lost), ::testing::ExitedWithCode(3),
                "bot_01_walk.*joint_base/joint_top");
}

} // namespace

/*
 * Drives sound emitters against a recording audio device and compares the calls that reach it,
 * kept as text with the result after an equals sign. The fixture holds a world with one robot and
 * its emitter; its tests set a clip, play, and then read the log or the voice. Two tests compare
 * heap allocation counts instead, and both let the first loads happen before they start counting.
 * The last test runs in a child process, because a missing clip ends the program.
 */
#include "engine/audio/sound_emitter.h"

#include "core/heap_allocations.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/recording_audio_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

class SoundEmitterTest : public ::testing::Test {
protected:
    sky::RecordingAudioDevice& audio() { return sky::recordingAudio(world.platform()); }
    // Reads the voice number after the last '=' of the newest call, so "play 1 0.8 once = 1" gives
    // 1. Call it right after play(): a loadClip line would give a clip handle instead, and a stop
    // line has no '=' and makes std::stoi throw.
    const sky::RecordingAudioDevice::Voice* onlyVoice() {
        const auto& calls = audio().log().calls();
        const std::string& last = calls.back();
        return audio().voice(std::stoi(last.substr(last.rfind('=') + 1)));
    }

    // The world comes first because the two references below are initialised from it.
    sky::World world;
    sky::SceneObject& robot = world.createObject("robot");
    sky::SoundEmitter& emitter = robot.addComponent<sky::SoundEmitter>();
};

TEST_F(SoundEmitterTest, PlaysItsClipOnceOrLoopingAtItsVolume) {
    emitter.setClip("rocket01.ogg");
    EXPECT_EQ(emitter.clip().name(), "rocket01.ogg");
    emitter.setVolume(0.8f);
    emitter.play();
    EXPECT_TRUE(emitter.isPlaying());
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_FALSE(onlyVoice()->loop);

    emitter.setClip("rocket02.ogg");
    emitter.setLoop(true);
    emitter.play();
    EXPECT_TRUE(onlyVoice()->loop);
    // 3.0 is cut to 1.0 and passed on to the sounding voice, which is the "setVolume 2 1" in the
    // log. The earlier 0.8 was set with nothing playing, so it reached the device only as part of
    // play.
    emitter.setVolume(3.0f);
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    emitter.stop();
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_THAT(audio().log().calls(),
                ElementsAre("loadClip rocket01.ogg = 1", "play 1 0.8 once = 1",
                            "loadClip rocket02.ogg = 2", "stop 1", "play 2 0.8 loop = 2",
                            "setVolume 2 1", "stop 2"));
}

TEST_F(SoundEmitterTest, AOneShotEndsByItself) {
    emitter.setClip("corePickup.ogg");
    emitter.play();
    audio().finish(1);
    EXPECT_FALSE(emitter.isPlaying());
}

TEST_F(SoundEmitterTest, DeactivatingOrDisablingStopsItAndPlayingThenDoesNothing) {
    emitter.setClip("rocket01.ogg");
    emitter.setLoop(true);
    emitter.play();
    robot.setActive(false);
    EXPECT_FALSE(emitter.isPlaying());
    // Dropped because the robot is inactive: the log below holds two plays for three calls of
    // play().
    emitter.play();
    EXPECT_FALSE(emitter.isPlaying());
    robot.setActive(true);
    emitter.play();
    EXPECT_TRUE(emitter.isPlaying());
    emitter.setEnabled(false);
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_THAT(audio().log().calls(), ElementsAre("loadClip rocket01.ogg = 1", "play 1 1 loop = 1",
                                                   "stop 1", "play 1 1 loop = 2", "stop 2"));
}

TEST_F(SoundEmitterTest, AClipIsLoadedOnceAndLookingItUpAgainAllocatesNothing) {
    const sky::AudioClip first = world.audioClips().clip("shieldHit.ogg");
    // Counting starts after the first lookup, since that one loads the clip and may allocate.
    const std::size_t before = sky::heapAllocations();
    const sky::AudioClip again = world.audioClips().clip("shieldHit.ogg");
    emitter.setClip(again);
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
    EXPECT_EQ(again.handle(), first.handle());
    EXPECT_GT(again.handle(), 0);
}

TEST_F(SoundEmitterTest, EmittersWithoutAClipOrDeviceStaySilent) {
    emitter.play();
    EXPECT_FALSE(emitter.isPlaying());
    // A world on an empty Platform has no audio device, so here a clip is set but nothing can play
    // it; above, the device was there and the clip was not.
    sky::World bare{sky::Platform{}};
    sky::SoundEmitter& lonely = bare.createObject("o").addComponent<sky::SoundEmitter>();
    lonely.setClip("rocket01.ogg");
    lonely.play();
    EXPECT_FALSE(lonely.isPlaying());
}

// Robots and pools cut and restart their sounds all through a round.
class ReplayEveryFrame : public sky::Component {
public:
    void update() override {
        sky::SoundEmitter& emitter = sceneObject().component<sky::SoundEmitter>();
        emitter.stop();
        // The counter is raised before the test, so update 1 takes shoot01Fx, update 2 shoot02Fx,
        // and the clip changes on every update.
        emitter.setClip(
            world().audioClips().clip(++m_frame % 2 ? "shoot01Fx.ogg" : "shoot02Fx.ogg"));
        emitter.setVolume(0.5f);
        emitter.play();
        m_playing += emitter.isPlaying() ? 1 : 0;
    }
    int playing() const { return m_playing; }

private:
    int m_frame = 0;
    int m_playing = 0;
};

TEST(SoundEmitterFrames, ReplayingSoundsEveryFrameAllocatesNothing) {
    sky::Platform platform;
    platform.audio = std::make_unique<sky::RecordingAudioDevice>(false);
    sky::World world(std::move(platform));
    for (int i = 0; i < 10; ++i) {
        sky::SceneObject& bot = world.createObject("bot");
        bot.addComponent<sky::SoundEmitter>();
        bot.addComponent<ReplayEveryFrame>();
    }
    // Gets the first lookup of both clips out of the way before the count begins. The final check
    // for more than 60 also needs at least one playing update from here, on top of the 60 counted
    // steps.
    world.advance(0.5f);
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 60; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
    EXPECT_GT(world.roots()[0]->component<ReplayEveryFrame>().playing(), 60);
}

TEST(SoundEmitterDeath, AMissingClipIsAContentErrorNamingIt) {
    EXPECT_EXIT(
        {
            sky::World world;
            world.audioClips().clip("no_such_sound.ogg");
        },
        ::testing::ExitedWithCode(3), "no_such_sound.ogg");
}

} // namespace

/*
 * Plays short sounds through a MixerSoundPool and checks the gains, the choice of stream and the
 * pitch against the decoded files. A pool has to be made before a sound can be loaded, and play()
 * answers with a stream id, or 0 when it gets no stream. Rendering moves the streams on, so
 * expected sample numbers count the frames already rendered.
 */
#include "audio/mixer_sound_pool.h"

#include "audio_fixture.h"
#include "core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sky::test::audioFile;

class MixerSoundPoolTest : public ::testing::Test, protected sky::test::MixerAtFileRate {
protected:
    static void SetUpTestSuite() {
        click = sky::test::decodedFile("menuSelectFx.ogg");
        cheer = sky::test::decodedFile("unlockYayFx02.ogg");
    }

    // The output is `sound` from its start at these gains.
    void expectSound(const std::vector<float>& sound, float left, float right, int frames = 400) {
        render(frames);
        for (int i = 0; i < frames; ++i) {
            ASSERT_FLOAT_EQ(this->left(i), sound[std::size_t(i)] * left) << "frame " << i;
            ASSERT_FLOAT_EQ(this->right(i), sound[std::size_t(i)] * right) << "frame " << i;
        }
    }

    static std::vector<float> click;
    static std::vector<float> cheer;
    sky::MixerSoundPool pool{mixer};
};

std::vector<float> MixerSoundPoolTest::click;
std::vector<float> MixerSoundPoolTest::cheer;

TEST_F(MixerSoundPoolTest, TheSoundsVolumeAndThePlaysMultiplyOnEachSide) {
    pool.makePool(2);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    ASSERT_GT(sound, 0);
    pool.setVolume(sound, 0.5f, 0.25f);
    // The right side takes the left's 0.5, so the gains are 0.5 * 0.5 = 0.25 and 0.25 * 0.5 =
    // 0.125.
    ASSERT_GT(pool.play(sound, 0.5f, sky::SoundPool::kSameAsLeft, 1, false, 1.0f), 0);
    expectSound(click, 0.25f, 0.125f, 200);
    pool.setVolume(sound, 1.0f);
    render(1);
    EXPECT_FLOAT_EQ(left(0), click[200] * 0.5f) << "a playing stream follows its sound's volume";
}

TEST_F(MixerSoundPoolTest, APlayTakesTheStreamOfALowerPriorityOnly) {
    pool.makePool(1);
    const int clickSound = pool.load(audioFile("menuSelectFx.ogg"));
    const int cheerSound = pool.load(audioFile("unlockYayFx02.ogg"));
    // The fourth argument is the priority, here 2. The stream loops so that it can't end and free
    // itself before the plays that compete for it.
    const int held = pool.play(clickSound, 1, 1, 2, true, 1);
    ASSERT_GT(held, 0);
    EXPECT_EQ(pool.play(cheerSound, 1, 1, 1, false, 1), 0) << "the only stream outranks it";
    // The click is heard from its start, so the refused play left the held stream alone.
    expectSound(click, 1, 1, 200);
    EXPECT_GT(pool.play(cheerSound, 1, 1, 2, false, 1), held) << "equals: the oldest gives way";
    expectSound(cheer, 1, 1);
    // `held` lost its stream to the cheer. Stopping it must not reach the new owner, which goes on
    // at sample 400 after the 400 frames just checked.
    pool.stop(held);
    render(10);
    EXPECT_FLOAT_EQ(left(0), cheer[400]) << "a stale stream id stops nothing";
}

TEST_F(MixerSoundPoolTest, AFinishedStreamIsFreeAgain) {
    pool.makePool(1);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    ASSERT_GT(pool.play(sound, 1, 1, 5, false, 1), 0);
    render(int(click.size()));
    // Priority 0 gets the stream after a play at 5, so a finished stream no longer outranks
    // anything.
    EXPECT_GT(pool.play(sound, 1, 1, 0, false, 1), 0);
}

TEST_F(MixerSoundPoolTest, APoolHasAtMostThirtyTwoStreams) {
    pool.makePool(100);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    for (int i = 0; i < sky::AudioMixer::kPoolVoices; ++i) {
        ASSERT_GT(pool.play(sound, 0.01f, 0.01f, 1, true, 1), 0) << i;
    }
    // Priority 0 is below the 1 of the others. An equal priority would have taken the oldest
    // stream instead of failing.
    EXPECT_EQ(pool.play(sound, 1, 1, 0, true, 1), 0);
}

TEST_F(MixerSoundPoolTest, TheRateChangesThePitchWithinAnOctave) {
    pool.makePool(1);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    // A rate of 10 is held to 2, so both rounds expect the same samples: output frame 100 is
    // sample 200 of the click.
    for (const float rate : {2.0f, 10.0f}) {
        ASSERT_GT(pool.play(sound, 1, 1, 1, false, rate), 0);
        render(int(click.size()) / 2 + 1);
        EXPECT_FLOAT_EQ(left(100), click[200]) << rate;
        EXPECT_EQ(left(int(click.size()) / 2), 0.0f) << "over in half the time";
    }
}

TEST_F(MixerSoundPoolTest, ReleaseSilencesAndForgetsTheSounds) {
    sky::setLogCapture(true);
    sky::clearCapturedLog();
    EXPECT_EQ(pool.load(audioFile("menuSelectFx.ogg")), 0) << "no pool yet";
    EXPECT_THAT(std::string(sky::capturedLog()), ::testing::HasSubstr("before any pool"));
    sky::setLogCapture(false);
    pool.makePool(1);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    // A looping stream never ends by itself, so the silence below can only come from the release.
    pool.play(sound, 1, 1, 1, true, 1);
    pool.release();
    render(100);
    EXPECT_TRUE(silent());
    EXPECT_EQ(pool.play(sound, 1, 1, 1, false, 1), 0);
}

} // namespace

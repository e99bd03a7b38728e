/*
 * Plays clips through a MixerAudioDevice and compares the rendered samples with the same file
 * decoded directly. The device only steers voices; the sound comes out of the shared mixer when
 * render() is called, and each call goes on where the last one stopped.
 */
#include "audio/mixer_audio_device.h"

#include "audio_fixture.h"

#include <gtest/gtest.h>

namespace {

using sky::test::audioFile;

class MixerAudioDeviceTest : public ::testing::Test, protected sky::test::MixerAtFileRate {
protected:
    static void SetUpTestSuite() { rocket = sky::test::decodedFile("rocket01.ogg"); }

    static std::vector<float> rocket;
    sky::MixerAudioDevice audio{mixer};
};

std::vector<float> MixerAudioDeviceTest::rocket;

TEST_F(MixerAudioDeviceTest, VolumeAndPanSetEachSide) {
    const int voice = audio.play(audio.loadClip(audioFile("rocket01.ogg")), 0.5f, true);
    ASSERT_GT(voice, 0);
    // Pan lowers the side it moves away from and leaves the other at the voice's volume: 0.5 gives
    // 0.5 * (1 - 0.5) = 0.25 on the left. A pan of 3 counts as 1.
    const struct {
        float pan;
        float left;
        float right;
    } cases[] = {{0.0f, 0.5f, 0.5f}, {-1.0f, 0.5f, 0.0f}, {0.5f, 0.25f, 0.5f}, {3.0f, 0.0f, 0.5f}};
    // Runs on across the cases, as the voice does: four renders of 100 frames leave it at 400 for
    // the last check.
    int at = 0;
    for (const auto& c : cases) {
        audio.setPan(voice, c.pan);
        render(100);
        for (int i = 0; i < 100; ++i, ++at) {
            ASSERT_FLOAT_EQ(left(i), rocket[std::size_t(at)] * c.left) << c.pan;
            ASSERT_FLOAT_EQ(right(i), rocket[std::size_t(at)] * c.right) << c.pan;
        }
    }
    audio.setVolume(voice, 2.0f);
    render(1);
    EXPECT_FLOAT_EQ(right(0), rocket[std::size_t(at)]) << "clamped to full";
}

TEST_F(MixerAudioDeviceTest, TheOldestOnceVoiceGivesWayAndLoopsKeepTheirs) {
    const int clip = audio.loadClip(audioFile("rocket01.ogg"));
    EXPECT_EQ(audio.loadClip(audioFile("rocket01.ogg")), clip);
    // Only this voice has any volume, so silence later proves that it was the one stopped.
    const int oldest = audio.play(clip, 1.0f, false);
    const int younger = audio.play(clip, 0.0f, false);
    for (int i = 2; i < sky::AudioMixer::kEmitterVoices; ++i) {
        ASSERT_GT(audio.play(clip, 0.0f, true), 0);
    }
    render(10);
    const int next = audio.play(clip, 0.0f, false);
    EXPECT_GT(next, 0);
    EXPECT_FALSE(audio.isPlaying(oldest));
    EXPECT_TRUE(audio.isPlaying(younger));
    render(10);
    EXPECT_TRUE(silent()) << "the oldest, the only one heard, was stopped";
    // Two voices come free and two loops take them, which leaves no once voice to give way.
    audio.stop(younger);
    audio.stop(next);
    ASSERT_GT(audio.play(clip, 0.0f, true), 0);
    ASSERT_GT(audio.play(clip, 0.0f, true), 0);
    EXPECT_EQ(audio.play(clip, 1.0f, false), 0) << "every voice loops";
}

TEST_F(MixerAudioDeviceTest, AOnceVoiceEndsWithItsClip) {
    const int voice = audio.play(audio.loadClip(audioFile("chickPeep.ogg")), 1.0f, false);
    EXPECT_TRUE(audio.isPlaying(voice));
    // 5760 frames at 32 kHz, the clip's whole length.
    render(32000 * 180 / 1000);
    EXPECT_FALSE(audio.isPlaying(voice)) << "0.18 s";
    // Clip numbers that no load returned start no voice.
    EXPECT_EQ(audio.play(0, 1, false), 0);
    EXPECT_EQ(audio.play(99, 1, false), 0);
}

} // namespace

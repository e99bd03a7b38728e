/*
 * Drives a MixerMusicPlayer through seeks, pauses, loops and track changes, and checks its output
 * sample by sample against the decoded title track. Every check renders first, and rendering is
 * what moves the music on, so the number of frames rendered so far decides where the next
 * comparison has to begin.
 */
#include "audio/mixer_music_player.h"

#include "audio_fixture.h"
#include "core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sky::test::audioFile;

class MixerMusicPlayerTest : public ::testing::Test, protected sky::test::MixerAtFileRate {
protected:
    static void SetUpTestSuite() { title = sky::test::decodedFile("music_title.ogg"); }

    // The output from now on is the title from `frame` at these volumes.
    void expectTitleFrom(std::size_t frame, float left, float right, int frames = 600) {
        render(frames);
        for (int i = 0; i < frames; ++i) {
            // The title has one sample per frame, which both sides share. The index wraps, so a
            // stretch that runs over the end is expected to go on from the top.
            const float s = title[(frame + std::size_t(i)) % title.size()];
            ASSERT_FLOAT_EQ(this->left(i), s * left) << "frame " << i;
            ASSERT_FLOAT_EQ(this->right(i), s * right) << "frame " << i;
        }
    }

    static std::vector<float> title;
    sky::MixerMusicPlayer music{mixer};
};

std::vector<float> MixerMusicPlayerTest::title;

TEST_F(MixerMusicPlayerTest, PlaysFromWhereASeekPutsItAtTheVolumeOfEachSide) {
    const int track = music.load(audioFile("music_title.ogg"));
    ASSERT_GT(track, 0);
    music.setVolume(track, 0.7f, 0.2f);
    // Seeks are in milliseconds: 2000 ms at 32 frames each is frame 64000, and the 500 below is
    // frame 16000.
    music.seekTo(track, 2000);
    music.play(track);
    EXPECT_TRUE(music.isPlaying(track));
    expectTitleFrom(64000, 0.7f, 0.2f);
    music.seekTo(track, 500);
    music.setVolume(track, 0.4f);
    expectTitleFrom(16000, 0.4f, 0.4f);
}

TEST_F(MixerMusicPlayerTest, APauseHoldsItsPlaceAndPlayResumesThere) {
    const int track = music.load(audioFile("music_title.ogg"));
    music.play(track);
    expectTitleFrom(0, 1, 1, 500);
    music.pause(track);
    EXPECT_FALSE(music.isPlaying(track));
    // These 700 frames must not count: the track resumes at frame 500, not at 1200.
    render(700);
    EXPECT_TRUE(silent());
    music.play(track);
    EXPECT_TRUE(music.isPlaying(track));
    expectTitleFrom(500, 1, 1);
}

TEST_F(MixerMusicPlayerTest, ALoopGoesOnFromTheTopAndATrackPlayedOnceEnds) {
    const int track = music.load(audioFile("music_title.ogg"));
    const int end = int(title.size());
    music.setLooping(track, true);
    music.seekTo(track, 38390); // 10 ms before the end
    music.play(track);
    // 10 ms is 320 frames, so 320 of the 1000 come from the end of the title and 680 from its top.
    expectTitleFrom(std::size_t(end - 320), 1, 1, 1000);
    EXPECT_TRUE(music.isPlaying(track));

    music.setLooping(track, false); // holds at once, for the play under way
    music.seekTo(track, 38390);
    render(400);
    // Frame 319 is the title's last sample, and from frame 320 on nothing follows it.
    EXPECT_FLOAT_EQ(left(319), title.back());
    EXPECT_EQ(left(320), 0.0f);
    EXPECT_FALSE(music.isPlaying(track));
    music.play(track);
    expectTitleFrom(0, 1, 1, 100); // a new play starts from the top
}

TEST_F(MixerMusicPlayerTest, ANewTrackStopsTheOldAndAReleasedOneIsGone) {
    const int first = music.load(audioFile("music_title.ogg"));
    const int arena = music.load(audioFile("music_arena01.ogg"));
    ASSERT_GT(arena, first);
    music.play(first);
    music.play(arena);
    EXPECT_FALSE(music.isPlaying(first));
    EXPECT_TRUE(music.isPlaying(arena));
    music.release(arena);
    EXPECT_FALSE(music.isPlaying(arena));
    render(100);
    EXPECT_TRUE(silent());
    // The number of a released track is dead: playing it starts nothing.
    music.play(arena);
    EXPECT_FALSE(music.isPlaying(arena));
    // The log is captured and emptied first, so the message found below can only come from this
    // failed load.
    sky::setLogCapture(true);
    sky::clearCapturedLog();
    EXPECT_EQ(music.load(audioFile("no_such.ogg")), 0);
    EXPECT_THAT(std::string(sky::capturedLog()),
                ::testing::HasSubstr("no_such.ogg does not exist"));
    sky::setLogCapture(false);
}

} // namespace

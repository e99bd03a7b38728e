/*
 * Tests three sound outputs that record what they are asked to play: the music player, the pool of
 * short sounds and the voices of emitters. A load or a play answers with a positive id, or with 0
 * when it fails, and later calls go by that id. Tests then ask what is playing, how loud and from
 * which position. For the music player and the pool they also fix the exact text and order of the
 * call log.
 */
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"

#include "core/log.h"
#include "engine/scene/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::ElementsAre;

// Loads need files that exist, because an unreadable one gives id 0.
std::filesystem::path audioFile(const char* name) {
    return sky::resolveAssetDir({}) / "audio" / name;
}

class RecordingAudio : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        // Keeps one test's warnings from satisfying the search of another.
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }

    sky::World world;
};

TEST_F(RecordingAudio, MenuMusicCallsAreLoggedAndKeptAsState) {
    sky::RecordingMusicPlayer& music = sky::recordingMusic(world.platform());
    const int title = music.load(audioFile("music_title.ogg"));
    ASSERT_GT(title, 0);
    // The track ends with 0.7 on both sides, while the log keeps the -1 as it was passed.
    music.setVolume(title, 0.7f, sky::MusicPlayer::kSameAsLeft);
    music.setLooping(title, true);
    music.seekTo(title, 1500);
    music.play(title);
    EXPECT_TRUE(music.isPlaying(title));
    music.pause(title);
    EXPECT_FALSE(music.isPlaying(title));
    const sky::RecordingMusicPlayer::Track* track = music.track(title);
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->right, 0.7f) << "right -1 means the same as the left";
    EXPECT_TRUE(track->looping);
    EXPECT_EQ(track->positionMs, 1500) << "a pause keeps the position";
    music.release(title);
    EXPECT_EQ(music.track(title), nullptr);
    // Starts nothing, yet still becomes the last entry of the log, which records what was asked
    // and not what worked.
    music.play(title);
    EXPECT_FALSE(music.isPlaying(title)) << "a released id is unknown";
    EXPECT_THAT(music.log().calls(),
                ElementsAre("load music_title.ogg = 1", "setVolume 1 0.7 -1", "setLooping 1 on",
                            "seekTo 1 1500", "play 1", "pause 1", "release 1", "play 1"));
}

TEST_F(RecordingAudio, PlayingAnotherTrackStopsTheOneBefore) {
    sky::RecordingMusicPlayer& music = sky::recordingMusic(world.platform());
    const int title = music.load(audioFile("music_title.ogg"));
    const int arena = music.load(audioFile("music_arena01.ogg"));
    ASSERT_NE(title, arena);
    // Moves the position off zero, so the 0 found at the end can only come from a stop; a pause
    // would have left 900.
    music.seekTo(title, 900);
    music.play(title);
    music.play(arena);
    EXPECT_FALSE(music.isPlaying(title));
    EXPECT_TRUE(music.isPlaying(arena));
    EXPECT_EQ(music.track(title)->positionMs, 0) << "stopped, not paused";
}

TEST_F(RecordingAudio, UnreadableFilesGiveIdZeroWithAWarning) {
    EXPECT_EQ(sky::recordingMusic(world.platform()).load(audioFile("no_such.ogg")), 0);
    sky::RecordingSoundPool& pool = sky::recordingSoundPool(world.platform());
    // This file loads in other tests, so the 0 here comes from the lack of a pool: makePool must
    // precede load.
    EXPECT_EQ(pool.load(audioFile("menuSelectFx.ogg")), 0) << "no pool yet";
    pool.makePool(1);
    EXPECT_EQ(pool.load(audioFile("no_such.ogg")), 0);
    EXPECT_EQ(sky::recordingAudio(world.platform()).loadClip(audioFile("no_such.ogg")), 0);
    EXPECT_THAT(std::string(sky::capturedLog()),
                ::testing::HasSubstr("no_such.ogg cannot be read"));
}

TEST_F(RecordingAudio, MenuClickThroughThePoolIsLogged) {
    sky::RecordingSoundPool& pool = sky::recordingSoundPool(world.platform());
    pool.makePool(1);
    const int click = pool.load(audioFile("menuSelectFx.ogg"));
    pool.setVolume(click, 0.35f);
    const int stream = pool.play(click, 1.0f, sky::SoundPool::kSameAsLeft, 1, false, 1.0f);
    EXPECT_GT(stream, 0);
    EXPECT_TRUE(pool.isStreamPlaying(stream));
    // setVolume was given only a left volume, so the right one follows it to 0.35. The volumes
    // passed to play leave the sound's own untouched.
    EXPECT_FLOAT_EQ(pool.sound(click)->right, 0.35f);
    EXPECT_EQ(pool.play(click + 1, 1, 1, 1, false, 1), 0) << "unknown sound";
    // The pool, its sounds and its streams go together, so click and stream are both dead ids from
    // here on.
    pool.release();
    EXPECT_FALSE(pool.hasPool());
    EXPECT_EQ(pool.sound(click), nullptr);
    EXPECT_FALSE(pool.isStreamPlaying(stream));
    EXPECT_THAT(pool.log().calls(),
                ElementsAre("makePool 1", "load menuSelectFx.ogg = 1", "setVolume 1 0.35 -1",
                            "play 1 1 -1 1 once 1 = 1", "play 2 1 1 1 once 1 = 0", "release"));
}

TEST_F(RecordingAudio, AFullPoolGivesUpOnlyStreamsOfNoHigherPriority) {
    sky::RecordingSoundPool& pool = sky::recordingSoundPool(world.platform());
    pool.makePool(2);
    const int sound = pool.load(audioFile("menuSelectFx.ogg"));
    // The fourth argument is the priority. Streams of priority 5 and 1 now fill both places.
    const int high = pool.play(sound, 1, 1, 5, true, 1);
    const int low = pool.play(sound, 1, 1, 1, false, 1);
    EXPECT_EQ(pool.play(sound, 1, 1, 0, false, 1), 0) << "everything playing outranks it";
    // Priority 1 equals that of low, which is enough to take its place, while the stream of
    // priority 5 stays out of reach.
    const int next = pool.play(sound, 1, 1, 1, false, 1);
    EXPECT_GT(next, 0);
    EXPECT_FALSE(pool.isStreamPlaying(low)) << "the equal, older stream gave way";
    EXPECT_TRUE(pool.isStreamPlaying(high));
    // Ends the stream by hand. Priority 0, refused above, now gets in because it has nothing to
    // displace.
    pool.finish(next);
    EXPECT_GT(pool.play(sound, 1, 1, 0, false, 1), 0) << "a finished stream is free again";
}

TEST_F(RecordingAudio, EmitterVoicesGiveUpTheOldestOneShotButNeverALoop) {
    sky::RecordingAudioDevice& audio = sky::recordingAudio(world.platform());
    const int clip = audio.loadClip(audioFile("rocket01.ogg"));
    EXPECT_EQ(audio.loadClip(audioFile("rocket01.ogg")), clip) << "same file, same clip";
    std::vector<int> loops;
    // Loops fill all voices but two and the next two one-shots take those, so from then on a new
    // sound must displace another or be dropped.
    for (int i = 0; i < sky::RecordingAudioDevice::kVoices - 2; ++i) {
        loops.push_back(audio.play(clip, 1.0f, true));
    }
    const int firstOnce = audio.play(clip, 0.5f, false);
    const int secondOnce = audio.play(clip, 0.5f, false);
    // Every voice is busy, so this ends firstOnce, the older of the two one-shots.
    const int third = audio.play(clip, 0.25f, false);
    EXPECT_GT(third, 0);
    EXPECT_FALSE(audio.isPlaying(firstOnce));
    EXPECT_TRUE(audio.isPlaying(secondOnce));
    audio.setVolume(third, 0.75f);
    EXPECT_FLOAT_EQ(audio.voice(third)->volume, 0.75f);
    EXPECT_EQ(audio.clipFile(audio.voice(third)->clip).filename(), "rocket01.ogg");

    // The one-shots left are secondOnce and third. Two more loops take their voices in order of
    // age, after which a further one-shot finds only loops and gets 0.
    EXPECT_GT(audio.play(clip, 1.0f, true), 0) << "a loop may take a one-shot's voice";
    EXPECT_FALSE(audio.isPlaying(secondOnce));
    EXPECT_GT(audio.play(clip, 1.0f, true), 0);
    EXPECT_FALSE(audio.isPlaying(third));
    EXPECT_EQ(audio.play(clip, 1.0f, false), 0) << "all loops now: dropped";
    // These loops are older than every one-shot, so a choice by age alone would have ended some of
    // them.
    for (int voice : loops) {
        EXPECT_TRUE(audio.isPlaying(voice));
    }
}

} // namespace

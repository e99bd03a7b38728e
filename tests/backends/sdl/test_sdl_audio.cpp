#include "audio/audio_mixer.h"
#include "audio/master_bus.h"
#include "audio/mixer_audio_device.h"
#include "audio/mixer_music_player.h"
#include "audio/mixer_sound_pool.h"
#include "audio/pcm_clip.h"
#include "sdl/deferred_audio.h"
#include "sdl/sdl_audio_output.h"

#include "core/log.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/platform.h"
#include "sdl/desktop_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path audioFile(const char* name) {
    return sky::resolveAssetDir({}) / "audio" / name;
}

// What a desktop platform's sound service turned out to be once its output opened.
template <class Backend, class Deferred, class Service> Backend* behind(Service* service) {
    // Null comes back both when the service is not the expected deferred wrapper and when the
    // wrapper holds another backend, so one check against null covers both layers.
    auto* deferred = dynamic_cast<Deferred*>(service);
    return deferred ? dynamic_cast<Backend*>(&deferred->backend()) : nullptr;
}

sky::RecordingAudioDevice* silentAudio(sky::Platform& platform) {
    return behind<sky::RecordingAudioDevice, sky::DeferredAudioDevice>(platform.audio.get());
}

int countOf(std::string_view text, std::string_view part) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    void TearDown() override {
        sky::setLogCapture(false);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
};

// All three services fall back together, yet the log may hold just one warning between them.
TEST_F(SdlAudio, WithoutADeviceTheGamePlaysSilentAfterOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sky::PlatformOptions options;
    sky::Platform platform;
    sky::addDesktopServices(platform, options);
    ASSERT_NE(silentAudio(platform), nullptr);
    ASSERT_NE((behind<sky::RecordingMusicPlayer, sky::DeferredMusicPlayer>(platform.music.get())),
              nullptr);
    ASSERT_NE((behind<sky::RecordingSoundPool, sky::DeferredSoundPool>(platform.soundPool.get())),
              nullptr);
    ASSERT_NE(platform.services, nullptr);

    // The platform is moved into the world, so from here on its services are reached through
    // world.platform().
    sky::World world(std::move(platform));
    sky::SoundEmitter& emitter = world.createObject("bot").addComponent<sky::SoundEmitter>();
    emitter.setClip("rocket01.ogg");
    emitter.setLoop(true);
    emitter.play();
    EXPECT_TRUE(emitter.isPlaying()) << "the game's logic sees the same as with sound";
    sky::MusicPlayer& music = *world.platform().music;
    const int title = music.load(audioFile("music_title.ogg"));
    music.play(title);
    EXPECT_TRUE(music.isPlaying(title));
    sky::SoundPool& pool = *world.platform().soundPool;
    pool.makePool(1);
    // A silent pool still hands out a positive stream id, so callers that test the result behave
    // as they do with sound.
    EXPECT_GT(pool.play(pool.load(audioFile("menuSelectFx.ogg")), 1, -1, 1, false, 1), 0);
    world.advance(0.5f);

    EXPECT_EQ(countOf(sky::capturedLog(), "warning:"), 1) << sky::capturedLog();
    EXPECT_EQ(countOf(sky::capturedLog(), "no sound"), 1);
    // The emitter did play a clip, but the recording device must not collect calls, or a long
    // silent game would keep adding to its log.
    EXPECT_TRUE(silentAudio(world.platform())->log().calls().empty())
        << "nothing kept while silent";
}

// The dummy driver mixes into nothing, so this runs wherever SDL does, with or without
// sound hardware. Only looping sounds are asked whether they play: a one-shot may end at any
// moment on the mixer's own thread.
class DummyDriver : public SdlAudio {
protected:
    void SetUp() override {
        SdlAudio::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        output = sky::SdlAudioOutput::open();
        ASSERT_NE(output, nullptr) << sky::capturedLog();
        mixer = output->mixer();
    }

    std::unique_ptr<sky::SdlAudioOutput> output;
    std::shared_ptr<sky::AudioMixer> mixer;
};

TEST_F(DummyDriver, EmitterVoicesPlayLoopsUntilStopped) {
    sky::MixerAudioDevice audio(mixer);
    const int clip = audio.loadClip(audioFile("rocket01.ogg"));
    ASSERT_GT(clip, 0);
    EXPECT_EQ(audio.loadClip(audioFile("rocket01.ogg")), clip);
    const int once = audio.play(audio.loadClip(audioFile("corePickup.ogg")), 0.4f, false);
    EXPECT_GT(once, 0);
    const int loop = audio.play(clip, 0.8f, true);
    ASSERT_GT(loop, 0);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(audio.isPlaying(loop));
    audio.setVolume(loop, 0.2f);
    audio.setPan(loop, -1.0f);
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    audio.stop(loop);
    EXPECT_EQ(audio.play(0, 1, false), 0);
    EXPECT_EQ(audio.play(clip + 100, 1, false), 0);
    EXPECT_EQ(audio.loadClip(audioFile("no_such.ogg")), 0);
    EXPECT_THAT(std::string(sky::capturedLog()), ::testing::HasSubstr("no_such.ogg"));
}

TEST_F(DummyDriver, LoopsHoldTheirVoicesAndTheNextPlayIsDropped) {
    sky::MixerAudioDevice audio(mixer);
    const int clip = audio.loadClip(audioFile("rocket02.ogg"));
    for (int i = 0; i < sky::AudioMixer::kEmitterVoices; ++i) {
        ASSERT_GT(audio.play(clip, 1.0f, true), 0);
    }
    EXPECT_EQ(audio.play(clip, 1.0f, false), 0);
}

TEST_F(DummyDriver, MusicPlaysPausesResumesAndGivesWayToTheNextTrack) {
    sky::MixerMusicPlayer music(mixer);
    const int title = music.load(audioFile("music_title.ogg"));
    const int arena = music.load(audioFile("music_arena01.ogg"));
    ASSERT_GT(title, 0);
    ASSERT_GT(arena, 0);
    music.setVolume(title, 0.7f, sky::MusicPlayer::kSameAsLeft);
    music.setLooping(title, true);
    music.seekTo(title, 2000);
    music.play(title);
    EXPECT_TRUE(music.isPlaying(title));
    music.pause(title);
    EXPECT_FALSE(music.isPlaying(title));
    music.seekTo(title, 500);
    music.play(title);
    EXPECT_TRUE(music.isPlaying(title)) << "resumed";
    music.setLooping(arena, true);
    music.play(arena);
    EXPECT_FALSE(music.isPlaying(title));
    EXPECT_TRUE(music.isPlaying(arena));
    music.release(arena);
    EXPECT_FALSE(music.isPlaying(arena));
    music.play(arena);
    music.pause(arena);
    EXPECT_FALSE(music.isPlaying(arena)) << "a released id is unknown";
    EXPECT_EQ(music.load(audioFile("no_such.ogg")), 0);
}

TEST_F(DummyDriver, ASeekPastTheEndWrapsALoopAndEndsAnyOtherTrack) {
    constexpr int kTenHours = 10 * 3600 * 1000; // longer than any track
    sky::MixerMusicPlayer music(mixer);
    const int looping = music.load(audioFile("music_arena01.ogg"));
    music.setLooping(looping, true);
    music.seekTo(looping, kTenHours);
    music.play(looping);
    EXPECT_TRUE(music.isPlaying(looping));
    music.seekTo(looping, kTenHours + 1234);
    EXPECT_TRUE(music.isPlaying(looping)) << "a jump while playing wraps too";
    const int once = music.load(audioFile("music_title.ogg"));
    music.seekTo(once, kTenHours);
    music.play(once);
    EXPECT_FALSE(music.isPlaying(once));
    EXPECT_FALSE(music.isPlaying(looping)) << "playing another track stops this one";
    EXPECT_THAT(std::string(sky::capturedLog()), ::testing::Not(::testing::HasSubstr("warning")));
}

TEST_F(DummyDriver, PoolStreamsFollowPriorityAndReleaseForgetsTheSounds) {
    sky::MixerSoundPool pool(mixer);
    EXPECT_EQ(pool.load(audioFile("menuSelectFx.ogg")), 0) << "no pool yet";
    pool.makePool(1);
    const int click = pool.load(audioFile("menuSelectFx.ogg"));
    const int cheer = pool.load(audioFile("unlockYayFx02.ogg"));
    ASSERT_GT(click, 0);
    ASSERT_GT(cheer, 0);
    pool.setVolume(click, 0.35f);
    const int held = pool.play(click, 1.0f, sky::SoundPool::kSameAsLeft, 2, true, 1.0f);
    ASSERT_GT(held, 0);
    EXPECT_EQ(pool.play(cheer, 1, 1, 1, false, 1), 0) << "the only stream outranks it";
    pool.setVolume(click, 0.5f, 0.1f);
    const int taken = pool.play(cheer, 0.5f, 0.5f, 2, true, 1);
    EXPECT_GT(taken, held);
    pool.stop(held);
    pool.stop(taken);
    pool.release();
    EXPECT_EQ(pool.play(click, 1, 1, 1, false, 1), 0);
    pool.makePool(3);
    EXPECT_GT(pool.play(pool.load(audioFile("menuSelectFx.ogg")), 1, 1, 0, false, 1), 0);
}

TEST_F(DummyDriver, DesktopServicesUseTheMixerWhenThereIsOne) {
    mixer.reset();
    output.reset();
    sky::PlatformOptions options;
    sky::Platform platform;
    sky::addDesktopServices(platform, options);
    EXPECT_NE((behind<sky::MixerAudioDevice, sky::DeferredAudioDevice>(platform.audio.get())),
              nullptr);
    EXPECT_NE((behind<sky::MixerMusicPlayer, sky::DeferredMusicPlayer>(platform.music.get())),
              nullptr);
    EXPECT_NE((behind<sky::MixerSoundPool, sky::DeferredSoundPool>(platform.soundPool.get())),
              nullptr);
}

// The output opens on a thread of its own; the first call waits for it, and a platform that
// never made a sound closes cleanly with the opening still under way or done.
TEST_F(DummyDriver, TheFirstCallWaitsForTheOpeningAndAnUnusedOneCloses) {
    mixer.reset();
    output.reset();
    sky::PlatformOptions options;
    {
        sky::Platform unused;
        sky::addDesktopServices(unused, options);
    }
    sky::Platform platform;
    sky::addDesktopServices(platform, options);
    sky::MusicPlayer& music = *platform.music;
    const int title = music.load(audioFile("music_title.ogg"));
    ASSERT_GT(title, 0) << sky::capturedLog();
    music.setLooping(title, true);
    music.play(title);
    EXPECT_TRUE(music.isPlaying(title));
    sky::SoundPool& pool = *platform.soundPool;
    pool.makePool(2);
    EXPECT_GT(pool.play(pool.load(audioFile("menuSelectFx.ogg")), 1, 1, 1, true, 1), 0);
    sky::AudioDevice& audio = *platform.audio;
    const int voice = audio.play(audio.loadClip(audioFile("rocket01.ogg")), 0.5f, true);
    EXPECT_TRUE(audio.isPlaying(voice));
    EXPECT_EQ(sky::capturedLog(), "");
}

// A scene names its emitters' clips while it is built, before the sound server may have
// answered: the clips are noted without waiting, loaded in their order by the first call
// that needs the output, and play as any other.
TEST_F(DummyDriver, ClipsNamedBeforeTheOutputOpensAreLoadedOnceItIs) {
    mixer.reset();
    output.reset();
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    auto opening = std::make_shared<sky::AudioOpening>([answered] {
        answered.wait_for(std::chrono::seconds(10)); // a load that waited would end this
        return sky::SdlAudioOutput::open();
    });
    sky::DeferredAudioDevice audio(opening);
    const int rocket = audio.loadClip(audioFile("rocket01.ogg"));
    const int peep = audio.loadClip(audioFile("chickPeep.ogg"));
    EXPECT_FALSE(opening->opened()) << "the loads waited for the output";
    answer.set_value();
    const int peeping = audio.play(peep, 0.5f, true);
    EXPECT_TRUE(audio.isPlaying(peeping));
    const int again = audio.loadClip(audioFile("rocket01.ogg"));
    for (const int clip : {rocket, again}) {
        const int voice = audio.play(clip, 0.5f, true);
        EXPECT_TRUE(audio.isPlaying(voice)) << clip;
        audio.stop(voice);
    }
    EXPECT_EQ(audio.play(0, 0.5f, true), 0) << "no clip, no voice";
    EXPECT_EQ(sky::capturedLog(), "");
}

// 16-bit stereo frames as the disk driver wrote them.
std::vector<std::int16_t> recording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0) {
        ++i;
    }
    return i - i % 2;
}

// SDL's disk driver writes what the device is handed to a file, so the real output can be
// read back: a loop at half volume comes out as its clip at half, less the master bus's
// headroom, on both sides, through the loop's turn.
TEST_F(SdlAudio, TheRealOutputIsTheMixInSixteenBits) {
    const std::filesystem::path file = testing::TempDir() + "skylorn_disk_output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1); // a block a millisecond: faster than it plays
    std::string problem;
    const auto clip = sky::loadPcmClip(audioFile("rocket01.ogg"), 44100, problem);
    ASSERT_TRUE(clip) << problem;
    const std::size_t wanted = 2 * std::size_t(clip->frames() * 3 / 2); // one and a half turns
    {
        const auto output = sky::SdlAudioOutput::open();
        ASSERT_NE(output, nullptr) << sky::capturedLog();
        sky::MixerAudioDevice audio(output->mixer());
        ASSERT_GT(audio.play(audio.loadClip(audioFile("rocket01.ogg")), 0.5f, true), 0);
        for (int wait = 0; wait < 3000; ++wait) { // a minute at most on a loaded machine
            const std::vector<std::int16_t> sofar = recording(file);
            if (sofar.size() > firstSound(sofar) + wanted) {
                break;
            }
            SDL_Delay(20);
        }
    }
    const std::vector<std::int16_t> written = recording(file);
    std::filesystem::remove(file);
    const std::size_t start = firstSound(written);
    ASSERT_GT(written.size(), start + wanted);
    std::size_t lead = 0; // where the clip's own first sound is
    const auto heard = [](float sample) { return sample * 0.5f * sky::MasterBus::kHeadroom; };
    while (std::lrint(heard(clip->samples[lead]) * 32767.0f) == 0) {
        ++lead;
    }
    int worst = 0;
    for (std::size_t i = 0; i < wanted / 2; ++i) {
        const float s = heard(clip->samples[(lead + i) % clip->samples.size()]);
        const int expected = int(std::lrint(s * 32767.0f));
        worst = std::max({worst, std::abs(written[start + 2 * i] - expected),
                          std::abs(written[start + 2 * i + 1] - expected)});
    }
    EXPECT_LE(worst, 1) << "in 16-bit steps";
}

} // namespace

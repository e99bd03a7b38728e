/*
 * Checks the mixer sample by sample, by starting voices or music on it, rendering a block and
 * comparing the stereo output with the source. The sources are ramps, as clips or as a seekable
 * stream, whose value at a frame is known from its number, so a skipped, repeated or misplaced
 * frame shows up as a wrong value. State carries over from one render to the next, and several
 * tests split their output into blocks to check just that. The last test counts heap allocations
 * during rendering instead of looking at the sound.
 */
#include "audio/audio_mixer.h"

#include "audio/pcm_clip.h"
#include "audio/resampler.h"
#include "audio/sample_stream.h"
#include "core/heap_allocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Where mixer and source share this rate, output frames match source frames one to one.
constexpr int kRate = 32000;

// Rising steps, every one of a run of 256 its own, so a frame of the output names its source.
float rampAt(int frame) {
    // Values run from 1/320 to 256/320 = 0.8. They are never 0, so they cannot pass for silence,
    // and at gains up to 1 a lone source stays below full scale. Frame 256 repeats the value of
    // frame 0.
    return float(frame % 256 + 1) / 320.0f;
}

sky::PcmClip rampClip(int frames, int channels = 1) {
    sky::PcmClip clip;
    clip.channels = channels;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // The second channel is negated, so swapped or blended sides would show.
            clip.samples.push_back(rampAt(i) * (c == 0 ? 1.0f : -1.0f));
        }
    }
    return clip;
}

// The same ramp as a stream the music can seek in.
class RampStream : public sky::SampleStream {
public:
    explicit RampStream(int frames, int rate = kRate) : m_frames(frames), m_rate(rate) {}

    int rate() const override { return m_rate; }
    int channels() const override { return 1; }
    std::int64_t frames() const override { return m_frames; }
    int read(float* interleaved, int frames) override {
        // Gives fewer frames near the end and 0 at the end; it never wraps by itself. With 1000
        // frames and the position at 900, a request for 150 returns 100.
        const int n = std::min<int>(frames, int(m_frames - m_at));
        for (int i = 0; i < n; ++i) {
            interleaved[i] = rampAt(int(m_at) + i);
        }
        m_at += n;
        return n;
    }
    bool seek(std::int64_t frame) override {
        // The end itself is refused, and a refused seek leaves the position alone. The music test
        // relies on this when it starts at frame 1000 of 1000.
        if (frame < 0 || frame >= m_frames) {
            return false;
        }
        m_at = frame;
        return true;
    }

private:
    std::int64_t m_frames;
    int m_rate;
    std::int64_t m_at = 0;
};

struct Rendered {
    std::vector<float> stereo;
    float left(int frame) const { return stereo[std::size_t(2 * frame)]; }
    float right(int frame) const { return stereo[std::size_t(2 * frame + 1)]; }
    // Looks at both sides and wants exact zeros. A frame equal to the length leaves nothing to
    // look at and gives true.
    bool silentFrom(int frame) const {
        return std::all_of(stereo.begin() + 2 * frame, stereo.end(),
                           [](float s) { return s == 0.0f; });
    }
};

Rendered render(sky::AudioMixer& mixer, int frames) {
    // Filled with 1 so that samples the mixer fails to write cannot be taken for silence, and
    // output added to the buffer instead of replacing it is caught.
    Rendered out{std::vector<float>(std::size_t(2 * frames), 1.0f)};
    mixer.render(out.stereo.data(), frames);
    return out;
}

TEST(AudioMixer, AVoicePlaysItsClipAtTheGainOfEachSide) {
    sky::AudioMixer mixer(kRate);
    const sky::PcmClip clip = rampClip(100);
    mixer.startVoice(3, clip, sky::VoiceStart{0.5f, 0.25f, false, 1.0f});
    // Renders exactly the clip's length, so the voice must count as finished within this block,
    // not at the start of the next.
    const Rendered out = render(mixer, 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(out.left(i), rampAt(i) * 0.5f) << i;
        ASSERT_FLOAT_EQ(out.right(i), rampAt(i) * 0.25f) << i;
    }
    EXPECT_FALSE(mixer.isSounding(3)) << "played once, to its end";
}

TEST(AudioMixer, AStereoClipKeepsItsSides) {
    sky::AudioMixer mixer(kRate);
    const sky::PcmClip clip = rampClip(10, 2);
    mixer.startVoice(0, clip, sky::VoiceStart{});
    const Rendered out = render(mixer, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(out.left(i), rampAt(i));
        EXPECT_FLOAT_EQ(out.right(i), -rampAt(i));
    }
}

TEST(AudioMixer, AOnceVoiceEndsWithItsClipALoopWrapsAndAStopSilencesAtOnce) {
    const sky::PcmClip clip = rampClip(100);
    struct Case {
        const char* name;
        bool loop;
        bool stopAfterFirstBlock;
        bool soundsAfter;
    };
    for (const Case& c : {Case{"once", false, false, false}, Case{"loop", true, false, true},
                          Case{"stopped loop", true, true, false}}) {
        SCOPED_TRACE(c.name);
        sky::AudioMixer mixer(kRate);
        mixer.startVoice(0, clip, sky::VoiceStart{1.0f, 1.0f, c.loop, 1.0f});
        const Rendered first = render(mixer, 60);
        if (c.stopAfterFirstBlock) {
            mixer.stopVoice(0);
        }
        // The first block used frames 0 to 59 of 100, so frame 39 here is clip frame 99. For the
        // loop, frame 189 is 60 + 189 = 249 frames in, which is clip frame 49 of the third pass.
        const Rendered second = render(mixer, 190);
        EXPECT_FLOAT_EQ(first.left(59), rampAt(59));
        if (c.stopAfterFirstBlock) {
            EXPECT_TRUE(second.silentFrom(0));
        } else if (c.loop) {
            EXPECT_FLOAT_EQ(second.left(39), rampAt(99));
            EXPECT_FLOAT_EQ(second.left(40), rampAt(0)) << "the loop starts again";
            EXPECT_FLOAT_EQ(second.left(189), rampAt(49));
        } else {
            EXPECT_FLOAT_EQ(second.left(39), rampAt(99));
            EXPECT_TRUE(second.silentFrom(40));
        }
        EXPECT_EQ(mixer.isSounding(0), c.soundsAfter);
    }
}

TEST(AudioMixer, RateTwoPlaysEveryOtherFrameAndHalfRateFillsInBetween) {
    sky::AudioMixer mixer(kRate);
    const sky::PcmClip clip = rampClip(100);
    // Each voice is muted on the other's side, so one render shows both rates separately.
    mixer.startVoice(0, clip, sky::VoiceStart{1.0f, 0.0f, false, 2.0f});
    mixer.startVoice(1, clip, sky::VoiceStart{0.0f, 1.0f, false, 0.5f});
    const Rendered out = render(mixer, 200);
    EXPECT_FLOAT_EQ(out.left(10), rampAt(20));
    EXPECT_FLOAT_EQ(out.left(49), rampAt(98));
    EXPECT_FLOAT_EQ(out.left(50), 0.0f) << "done in half the time";
    // Output frame 21 at half rate is source position 10.5, midway between frames 10 and 11.
    EXPECT_FLOAT_EQ(out.right(21), (rampAt(10) + rampAt(11)) / 2);
    EXPECT_FLOAT_EQ(out.right(198), rampAt(99));
    EXPECT_FALSE(mixer.isSounding(0));
}

TEST(AudioMixer, VoicesAddUpAndTheMasterBusKeepsThemWithinFullScale) {
    sky::AudioMixer mixer(kRate);
    sky::PcmClip loud;
    loud.samples.assign(8, 0.8f);
    mixer.startVoice(0, loud, sky::VoiceStart{1.0f, 0.25f, false, 1.0f});
    mixer.startVoice(1, loud, sky::VoiceStart{1.0f, 0.5f, false, 1.0f});
    const Rendered out = render(mixer, 8);
    EXPECT_FLOAT_EQ(out.left(0), 1.0f) << "1.6 clipped to full scale";
    // This side stays below full scale and must be the plain sum, so a bus that turned both sides
    // down to fit the loud one would fail.
    EXPECT_FLOAT_EQ(out.right(0), 0.6f) << "0.2 + 0.4";
}

TEST(AudioMixer, MusicPlaysFromItsFrameLoopsPausesAndEnds) {
    sky::AudioMixer mixer(kRate);
    RampStream stream(1000);
    // Equal rates in and out: the exact comparisons below need the samples to come through
    // unchanged.
    sky::Resampler copy(kRate, kRate, 1);
    ASSERT_TRUE(mixer.startMusic(stream, copy, 900, true, 0.5f, 1.0f));
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Playing);
    // The 150 frames take 900 to 999 and then 0 to 49, which is why playback resumes at frame 50
    // after the pause.
    Rendered out = render(mixer, 150);
    EXPECT_FLOAT_EQ(out.left(0), rampAt(900) * 0.5f);
    EXPECT_FLOAT_EQ(out.right(99), rampAt(999));
    EXPECT_FLOAT_EQ(out.right(100), rampAt(0)) << "looped without a gap";

    mixer.setMusicPaused(true);
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Paused);
    EXPECT_TRUE(render(mixer, 64).silentFrom(0));
    mixer.setMusicPaused(false);
    out = render(mixer, 1);
    EXPECT_FLOAT_EQ(out.right(0), rampAt(50)) << "on from where it paused";

    ASSERT_TRUE(mixer.seekMusic(990));
    mixer.setMusicLooping(false);
    // Ten frames, 990 to 999, remain after the seek; with looping now off, the other ten must be
    // silent.
    out = render(mixer, 20);
    EXPECT_FLOAT_EQ(out.right(9), rampAt(999));
    EXPECT_TRUE(out.silentFrom(10));
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Stopped) << "played to its end";
    EXPECT_FALSE(mixer.startMusic(stream, copy, 1000, false, 1, 1)) << "nothing there";
}

TEST(AudioMixer, MusicAtAnotherRateIsResampledToTheMixersRate) {
    sky::AudioMixer mixer(44100);
    RampStream stream(3200, kRate);
    sky::Resampler resampler(kRate, 44100, 1);
    ASSERT_TRUE(mixer.startMusic(stream, resampler, 0, false, 1.0f, 1.0f));
    const Rendered out = render(mixer, 4500);
    EXPECT_FALSE(out.silentFrom(4400)) << "0.1 s at 32 kHz lasts 4410 frames at 44.1 kHz";
    // Together with the line above, this pins the end to the last ten frames before 4410, which is
    // 3200 * 44100 / 32000.
    EXPECT_TRUE(out.silentFrom(4410));
    // Along a run of the ramp, clear of its edges, the filter follows the straight line.
    EXPECT_NEAR(out.left(2205), rampAt(1600), 1e-3);
}

TEST(AudioMixer, RenderingAllocatesNothing) {
    sky::AudioMixer mixer(44100);
    const sky::PcmClip clip = rampClip(300);
    RampStream stream(5000, kRate);
    sky::Resampler resampler(kRate, 44100, 1);
    mixer.startMusic(stream, resampler, 0, true, 1, 1);
    for (int voice = 0; voice < sky::AudioMixer::kVoices; voice += 5) {
        // Even voices loop and odd ones play once, so wraps and endings both fall inside the
        // measured blocks.
        mixer.startVoice(voice, clip, sky::VoiceStart{0.1f, 0.1f, voice % 2 == 0, 1.0f});
    }
    std::vector<float> out(2048);
    // Read after the setup and the output buffer, whose allocations are not under test; only the
    // render calls lie between the two counts.
    const std::uint64_t before = sky::heapAllocations();
    for (int block = 0; block < 20; ++block) {
        mixer.render(out.data(), 1024);
    }
    EXPECT_EQ(sky::heapAllocations(), before);
}

} // namespace

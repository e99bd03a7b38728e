#include "audio/audio_mixer.h"

#include "audio/master_bus.h"
#include "audio/pcm_clip.h"
#include "audio/resampler.h"
#include "audio/sample_stream.h"
#include "core/heap_allocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 32000;

// Rising steps, every one of a run of 256 its own, so a frame of the output names its source.
float rampAt(int frame) {
    return float(frame % 256 + 1) / 320.0f;
}

sky::PcmClip rampClip(int frames, int channels = 1) {
    sky::PcmClip clip;
    clip.channels = channels;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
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
        const int n = std::min<int>(frames, int(m_frames - m_at));
        for (int i = 0; i < n; ++i) {
            interleaved[i] = rampAt(int(m_at) + i);
        }
        m_at += n;
        return n;
    }
    bool seek(std::int64_t frame) override {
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

// Everything the mixer has handed on so far, read by the frame of the mix each frame was summed
// at: the master bus hands a frame on its look-ahead later. What a start or a change did is
// read once hearAll() has rendered on past the look-ahead.
class Heard {
public:
    explicit Heard(sky::AudioMixer& mixer) : m_mixer(mixer) {}

    void render(int frames) {
        const std::size_t from = m_stereo.size();
        m_stereo.resize(from + std::size_t(2 * frames), 1.0f);
        m_mixer.render(m_stereo.data() + from, frames);
    }
    void hearAll() { render(m_mixer.latencyFrames()); }

    float left(int frame) const { return m_stereo.at(std::size_t(2 * (frame + late()))); }
    float right(int frame) const { return m_stereo.at(std::size_t(2 * (frame + late()) + 1)); }
    // Silent from `frame` to the last frame heard.
    bool silentFrom(int frame) const {
        return std::all_of(m_stereo.begin() + 2 * (frame + late()), m_stereo.end(),
                           [](float s) { return s == 0.0f; });
    }

private:
    int late() const { return m_mixer.latencyFrames(); }

    sky::AudioMixer& m_mixer;
    std::vector<float> m_stereo;
};

// A sum as the master bus hands it on below its ceiling.
float bus(float sum) {
    return sum * sky::MasterBus::kHeadroom;
}

TEST(AudioMixer, AVoicePlaysItsClipAtTheGainOfEachSide) {
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    const sky::PcmClip clip = rampClip(100);
    mixer.startVoice(3, clip, sky::VoiceStart{0.5f, 0.25f, false, 1.0f});
    heard.render(100);
    EXPECT_FALSE(mixer.isSounding(3)) << "played once, to its end";
    heard.hearAll();
    for (int i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(heard.left(i), bus(rampAt(i) * 0.5f)) << i;
        ASSERT_FLOAT_EQ(heard.right(i), bus(rampAt(i) * 0.25f)) << i;
    }
}

TEST(AudioMixer, AStereoClipKeepsItsSides) {
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    const sky::PcmClip clip = rampClip(10, 2);
    mixer.startVoice(0, clip, sky::VoiceStart{});
    heard.render(10);
    heard.hearAll();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(heard.left(i), bus(rampAt(i)));
        EXPECT_FLOAT_EQ(heard.right(i), bus(-rampAt(i)));
    }
}

TEST(AudioMixer, AOnceVoiceEndsWithItsClipALoopWrapsAndAStopFadesOut) {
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
        Heard heard(mixer);
        mixer.startVoice(0, clip, sky::VoiceStart{1.0f, 1.0f, c.loop, 1.0f});
        heard.render(60);
        if (c.stopAfterFirstBlock) {
            mixer.stopVoice(0);
        }
        heard.render(190);
        EXPECT_EQ(mixer.isSounding(0), c.soundsAfter);
        heard.hearAll();
        EXPECT_FLOAT_EQ(heard.left(59), bus(rampAt(59)));
        if (c.stopAfterFirstBlock) {
            const int fade = int(kRate * sky::AudioMixer::kFadeSeconds);
            EXPECT_FLOAT_EQ(heard.left(60), bus(rampAt(60))) << "from where it was";
            const int halfway = 60 + fade / 2;
            EXPECT_NEAR(heard.left(halfway), bus(rampAt(halfway % 100) * 0.5f), 1e-6f)
                << "halfway down, the loop going round";
            EXPECT_TRUE(heard.silentFrom(60 + fade)) << "and gone in a few milliseconds";
        } else if (c.loop) {
            EXPECT_FLOAT_EQ(heard.left(99), bus(rampAt(99)));
            EXPECT_FLOAT_EQ(heard.left(100), bus(rampAt(0))) << "the loop starts again";
            EXPECT_FLOAT_EQ(heard.left(249), bus(rampAt(49)));
        } else {
            EXPECT_FLOAT_EQ(heard.left(99), bus(rampAt(99)));
            EXPECT_TRUE(heard.silentFrom(100));
        }
    }
}

TEST(AudioMixer, AStartOverASoundingVoiceFadesOutWhatItPlayedAndAStopBeforeItSoundsIsSilent) {
    const sky::PcmClip first = rampClip(1000);
    sky::PcmClip second;
    second.samples.assign(1000, 0.5f);
    const int fade = int(kRate * sky::AudioMixer::kFadeSeconds);
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    mixer.startVoice(0, first, sky::VoiceStart{});
    heard.render(100);
    mixer.startVoice(0, second, sky::VoiceStart{});
    heard.render(200);
    mixer.startVoice(1, first, sky::VoiceStart{});
    mixer.stopVoice(1);
    heard.render(100);
    heard.hearAll();
    EXPECT_FLOAT_EQ(heard.left(100), bus(0.5f + rampAt(100))) << "the new start and the old";
    EXPECT_NEAR(heard.left(100 + fade / 2), bus(0.5f + rampAt(100 + fade / 2) * 0.5f), 1e-6f);
    for (int i = 100 + fade; i < 400; ++i) {
        ASSERT_FLOAT_EQ(heard.left(i), bus(0.5f)) << "only the new one, frame " << i;
    }
}

TEST(AudioMixer, RateTwoPlaysEveryOtherFrameAndHalfRateFillsInBetween) {
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    const sky::PcmClip clip = rampClip(100);
    mixer.startVoice(0, clip, sky::VoiceStart{1.0f, 0.0f, false, 2.0f});
    mixer.startVoice(1, clip, sky::VoiceStart{0.0f, 1.0f, false, 0.5f});
    heard.render(200);
    EXPECT_FALSE(mixer.isSounding(0));
    heard.hearAll();
    EXPECT_FLOAT_EQ(heard.left(10), bus(rampAt(20)));
    EXPECT_FLOAT_EQ(heard.left(49), bus(rampAt(98)));
    EXPECT_FLOAT_EQ(heard.left(50), 0.0f) << "done in half the time";
    EXPECT_FLOAT_EQ(heard.right(21), bus((rampAt(10) + rampAt(11)) / 2));
    EXPECT_FLOAT_EQ(heard.right(198), bus(rampAt(99)));
}

TEST(AudioMixer, VoicesAddUpAndTheMasterBusHoldsTheirSumUnderItsCeiling) {
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    sky::PcmClip loud;
    loud.samples.assign(8, 0.9f);
    sky::PcmClip quiet;
    quiet.samples.assign(8, 0.5f);
    mixer.startVoice(0, loud, sky::VoiceStart{1.0f, 0.25f, false, 1.0f});
    mixer.startVoice(1, quiet, sky::VoiceStart{1.0f, 0.5f, false, 1.0f});
    heard.render(8);
    heard.hearAll();
    ASSERT_GT(bus(1.4f), sky::MasterBus::kCeiling) << "0.9 + 0.5 is over it after the headroom";
    EXPECT_NEAR(heard.left(0), sky::MasterBus::kCeiling, 1e-6f) << "held at the ceiling";
    EXPECT_NEAR(heard.right(0), sky::MasterBus::kCeiling * 0.475f / 1.4f, 1e-6f)
        << "0.225 + 0.25, by the same gain";
}

TEST(AudioMixer, StartsOfOneClipTogetherSoundAsOneLouderStartNotAsTheirSum) {
    const sky::PcmClip clip = rampClip(200);
    const std::vector<float> four(4, 0.25f);
    const struct {
        const char* name;
        std::vector<float> gains; // one start each, in the same block
        int stopped;              // of them, stopped again before the mix
        float heardAs;            // the one voice the sum sounds as
    } cases[] = {
        {"alone", {0.25f}, 0, 0.25f},
        {"two", {0.25f, 0.25f}, 0, 0.25f * std::sqrt(2.0f)},
        {"a volley of four", four, 0, 0.5f},
        {"eight, no louder than four", std::vector<float>(8, 0.25f), 0, 0.5f},
        {"a loud one and a quiet one", {0.4f, 0.1f}, 0, std::sqrt(0.17f)},
        {"four, three of them stopped", four, 3, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sky::AudioMixer mixer(kRate);
        Heard heard(mixer);
        for (std::size_t v = 0; v < c.gains.size(); ++v) {
            mixer.startVoice(int(v), clip, sky::VoiceStart{c.gains[v], c.gains[v], false, 1.0f});
        }
        for (int v = 1; v <= c.stopped; ++v) {
            mixer.stopVoice(v);
        }
        heard.render(200);
        heard.hearAll();
        for (int i = 0; i < 200; ++i) {
            ASSERT_NEAR(heard.left(i), bus(rampAt(i) * c.heardAs), 1e-6f) << i;
        }
    }
}

TEST(AudioMixer, StartsApartOrOfAnotherClipOrRateAddUp) {
    const sky::PcmClip clip = rampClip(1000);
    const sky::PcmClip same = rampClip(1000); // the same sound, another clip
    const int apart = int(sky::AudioMixer::kTogetherSeconds * kRate) + 1;
    const float gain = 0.25f;
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    mixer.startVoice(0, clip, sky::VoiceStart{gain, 0.0f, false, 1.0f});
    mixer.startVoice(1, same, sky::VoiceStart{0.0f, gain, false, 1.0f});
    mixer.startVoice(2, clip, sky::VoiceStart{0.0f, gain, false, 2.0f});
    heard.render(apart);
    mixer.startVoice(3, clip, sky::VoiceStart{gain, 0.0f, false, 1.0f});
    heard.render(200);
    heard.hearAll();
    EXPECT_FLOAT_EQ(heard.left(apart + 50), bus(rampAt(apart + 50) * gain + rampAt(50) * gain));
    EXPECT_FLOAT_EQ(heard.right(100), bus(rampAt(100) * gain + rampAt(200) * gain));
}

TEST(AudioMixer, MusicPlaysFromItsFrameLoopsPausesAndEnds) {
    sky::AudioMixer mixer(kRate);
    Heard heard(mixer);
    RampStream stream(1000);
    sky::Resampler copy(kRate, kRate, 1);
    ASSERT_TRUE(mixer.startMusic(stream, copy, 900, true, 0.5f, 1.0f));
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Playing);
    heard.render(150);

    mixer.setMusicPaused(true);
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Paused);
    heard.render(64);
    mixer.setMusicPaused(false);
    heard.render(1);

    ASSERT_TRUE(mixer.seekMusic(990));
    mixer.setMusicLooping(false);
    heard.render(20);
    EXPECT_EQ(mixer.musicState(stream), sky::MusicState::Stopped) << "played to its end";
    EXPECT_FALSE(mixer.startMusic(stream, copy, 1000, false, 1, 1)) << "nothing there";
    heard.hearAll();

    EXPECT_FLOAT_EQ(heard.left(0), bus(rampAt(900) * 0.5f));
    EXPECT_FLOAT_EQ(heard.right(99), bus(rampAt(999)));
    EXPECT_FLOAT_EQ(heard.right(100), bus(rampAt(0))) << "looped without a gap";
    for (int i = 150; i < 214; ++i) {
        ASSERT_EQ(heard.left(i), 0.0f) << "paused, frame " << i;
    }
    EXPECT_FLOAT_EQ(heard.right(214), bus(rampAt(50))) << "on from where it paused";
    EXPECT_FLOAT_EQ(heard.right(224), bus(rampAt(999)));
    EXPECT_TRUE(heard.silentFrom(225));
}

TEST(AudioMixer, MusicAtAnotherRateIsResampledToTheMixersRate) {
    sky::AudioMixer mixer(44100);
    Heard heard(mixer);
    RampStream stream(3200, kRate);
    sky::Resampler resampler(kRate, 44100, 1);
    ASSERT_TRUE(mixer.startMusic(stream, resampler, 0, false, 1.0f, 1.0f));
    heard.render(4500);
    heard.hearAll();
    EXPECT_FALSE(heard.silentFrom(4400)) << "0.1 s at 32 kHz lasts 4410 frames at 44.1 kHz";
    EXPECT_TRUE(heard.silentFrom(4410));
    // Along a run of the ramp, clear of its edges, the filter follows the straight line.
    EXPECT_NEAR(heard.left(2205), bus(rampAt(1600)), 1e-3);
}

TEST(AudioMixer, RenderingAllocatesNothing) {
    sky::AudioMixer mixer(44100);
    const sky::PcmClip clip = rampClip(300);
    RampStream stream(5000, kRate);
    sky::Resampler resampler(kRate, 44100, 1);
    mixer.startMusic(stream, resampler, 0, true, 1, 1);
    for (int voice = 0; voice < sky::AudioMixer::kVoices; voice += 5) {
        mixer.startVoice(voice, clip, sky::VoiceStart{0.1f, 0.1f, voice % 2 == 0, 1.0f});
    }
    std::vector<float> out(2048);
    const std::uint64_t before = sky::heapAllocations();
    for (int block = 0; block < 20; ++block) {
        mixer.render(out.data(), 1024);
    }
    EXPECT_EQ(sky::heapAllocations(), before);
}

} // namespace

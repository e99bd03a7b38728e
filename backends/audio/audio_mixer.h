#pragma once

#include "audio/frame_source.h"
#include "audio/master_bus.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sky {

class Resampler;
class SampleStream;
struct PcmClip;

// What a clip voice starts with.
struct VoiceStart {
    float left = 1.0f; // gains, 0..1
    float right = 1.0f;
    bool loop = false;
    float rate = 1.0f; // 1 plays the clip as it is; 2 an octave up and in half the time
};

enum class MusicState { Stopped, Playing, Paused };

// Our own mixer: clip voices and one music stream summed in floating point, then the master
// bus (headroom and a look-ahead limiter). Starts of one clip that come together, as a volley's
// or a wave's do, would add up in phase to many times the clip's level: together they sound at
// most as four separate sources would, twice the loudest of them. It knows nothing of the
// device; the platform's glue calls render() from its audio thread. One lock guards everything: the
// render holds it for one buffer's mix, the game's calls for a few assignments, and nothing is
// allocated or freed under it on the audio side. What a voice or the music plays is owned by the
// caller and must outlive the play: stop it before freeing it.
class AudioMixer {
public:
    // The voices are shared out: the engine's emitters take the first, the sound pool the rest.
    static constexpr int kEmitterVoices = 24;
    static constexpr int kPoolVoices = 32;
    static constexpr int kVoices = kEmitterVoices + kPoolVoices;

    // Starts of one clip at one rate this close together count as together.
    static constexpr double kTogetherSeconds = 0.010;
    // What starts together sounds at the power sum of their gains (as unrelated sources would
    // add up), but never above this many times the loudest of them: four starts reach it.
    static constexpr float kTogetherMost = 2.0f;

    explicit AudioMixer(int rate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int rate() const { return m_rate; }
    // How much later than a start or a change it is heard: the master bus's look-ahead.
    int latencyFrames() const { return m_bus.latencyFrames(); }

    // A voice stopped, or started again, while it sounds fades out over this rather than
    // breaking off, which would click.
    static constexpr double kFadeSeconds = 0.003;

    // Clip voices, 0 .. kVoices-1; a start replaces whatever the voice played, which fades out.
    void startVoice(int voice, const PcmClip& clip, const VoiceStart& start);
    void stopVoice(int voice); // fades out
    // Silent at once, and what the voice still faded out is gone too: for before the clips it
    // played are freed.
    void cutVoice(int voice);
    void setVoiceGains(int voice, float left, float right);
    bool isSounding(int voice) const; // false once a clip played once has ended

    // The music: one stream at a time, brought to the mixer's rate by `resampler`. A start or a
    // seek is false when the stream cannot get to that frame; nothing plays then.
    bool startMusic(SampleStream& stream, Resampler& resampler, std::int64_t frame, bool loop,
                    float left, float right);
    void stopMusic();
    void setMusicPaused(bool paused);
    bool seekMusic(std::int64_t frame);
    void setMusicLooping(bool loop);
    void setMusicGains(float left, float right);
    // Stopped when another stream, or none, is the music, or this one has ended.
    MusicState musicState(const SampleStream& stream) const;

    // The audio thread's call: the next `frames` frames, stereo interleaved, within the master
    // bus's ceiling.
    void render(float* stereo, int frames);

private:
    struct Voice {
        const PcmClip* clip = nullptr; // null: silent
        double position = 0.0;         // in frames of the clip
        VoiceStart settings;
        std::uint64_t startedAt = 0; // in frames of the mix
        // Its part of the gain of the starts that came with it (1 when it came alone), per side.
        float shareLeft = 1.0f;
        float shareRight = 1.0f;
    };
    // A voice's last few milliseconds after a stop, fading; `from` is the voice it was.
    struct Tail {
        Voice voice;
        int from = -1;
        int framesLeft = 0;
    };
    // Reads the music's stream, from its start again at its end while it loops.
    struct Music : FrameSource {
        SampleStream* stream = nullptr; // null: no music
        Resampler* resampler = nullptr;
        bool loop = false;
        bool paused = false;
        float left = 1.0f;
        float right = 1.0f;

        int read(float* interleaved, int frames) override;
    };

    bool startedTogether(const Voice& a, const Voice& b) const;
    void shareTogetherStarts();
    void fadeOut(int voice);
    void mixVoice(Voice& voice, float* stereo, int frames);
    void mixTail(Tail& tail, float* stereo, int frames);
    template <typename Fade> void mixClip(Voice& voice, float* stereo, int frames, Fade fadeAt);
    void mixMusic(float* stereo, int frames);

    mutable std::mutex m_mutex;
    const int m_rate;
    std::array<Voice, kVoices> m_voices;
    std::array<Tail, kVoices> m_tails;
    Music m_music;
    std::vector<float> m_musicBlock; // the resampled music before its gains
    MasterBus m_bus;
    std::uint64_t m_clock = 0; // frames rendered so far
    const std::uint64_t m_togetherFrames;
    const int m_fadeFrames;
};

} // namespace sky

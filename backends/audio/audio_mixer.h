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
// bus. It knows nothing of the device; the platform's glue calls render() from its audio
// thread. One lock guards everything: the render holds it for one buffer's mix, the game's
// calls for a few assignments, and nothing is allocated or freed under it on the audio side.
// What a voice or the music plays is owned by the caller and must outlive the play: stop it
// before freeing it.
class AudioMixer {
public:
    // The voices are shared out: the engine's emitters take the first, the sound pool the rest.
    static constexpr int kEmitterVoices = 24;
    static constexpr int kPoolVoices = 32;
    static constexpr int kVoices = kEmitterVoices + kPoolVoices;

    explicit AudioMixer(int rate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int rate() const { return m_rate; }

    // Clip voices, 0 .. kVoices-1; a start replaces whatever the voice played.
    void startVoice(int voice, const PcmClip& clip, const VoiceStart& start);
    void stopVoice(int voice);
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

    // The audio thread's call: the next `frames` frames, stereo interleaved, within -1..1.
    void render(float* stereo, int frames);

private:
    struct Voice {
        const PcmClip* clip = nullptr; // null: silent
        double position = 0.0;         // in frames of the clip
        VoiceStart settings;
        // When it started, in frames of the mix: the master bus will count the starts of one
        // clip that come together.
        std::uint64_t startedAt = 0;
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

    void mixVoice(Voice& voice, float* stereo, int frames);
    void mixMusic(float* stereo, int frames);

    mutable std::mutex m_mutex;
    const int m_rate;
    std::array<Voice, kVoices> m_voices;
    Music m_music;
    std::vector<float> m_musicBlock; // the resampled music before its gains
    MasterBus m_bus;
    std::uint64_t m_clock = 0; // frames rendered so far
};

} // namespace sky

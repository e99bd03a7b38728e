/*
 * Sums the clip voices and one music stream into the caller's buffer, then runs the sum through
 * the master bus. A null clip or stream marks a source as silent; the control calls set it, and so
 * does the mix when a source ends. Because render() keeps the lock from start to end, a control
 * call falls between two buffers and is heard from the next one. Music is pulled: mixMusic() asks
 * the resampler for frames, and the resampler calls back Music::read() for the stream's own.
 */
#include "audio/audio_mixer.h"

#include "audio/pcm_clip.h"
#include "audio/resampler.h"
#include "audio/sample_stream.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sky {

namespace {

// Music is resampled in pieces of at most this many frames, so a render of any length fits the one
// block made in the constructor: 600 frames go as 256, 256 and 88.
constexpr int kMusicBlockFrames = 256;

// One frame of `clip` at a place between two of its frames; past the end it is silence, or
// the start again for a loop.
void clipFrame(const PcmClip& clip, double position, bool loop, float& left, float& right) {
    // `position` must lie in 0 .. length, the end excluded; mixVoice() sees to that before each
    // call.
    const std::int64_t length = clip.frames();
    const std::int64_t at = std::int64_t(position);
    // For a mono clip this is 0, so both sides read the same sample; for stereo it is 1.
    const int last = clip.channels - 1;
    const float* here = clip.samples.data() + at * clip.channels;
    left = here[0];
    right = here[last];
    const float along = float(position - double(at));
    // At rate 1 the position stays whole, and the clip's samples go out unchanged.
    if (along == 0.0f) {
        return;
    }
    std::int64_t next = at + 1;
    if (next >= length) {
        // The frame after the last counts as zero: at 99.25 in a clip of 100 frames, three
        // quarters of the last frame remain.
        if (!loop) {
            left -= along * left;
            right -= along * right;
            return;
        }
        next = 0;
    }
    const float* there = clip.samples.data() + next * clip.channels;
    // A straight line between the two frames: a quarter of the way from 0.2 to 0.6 gives 0.3.
    left += along * (there[0] - left);
    right += along * (there[last] - right);
}

} // namespace

// The block has room for two channels a frame, so the music's resampler may have no more.
AudioMixer::AudioMixer(int rate) : m_rate(rate), m_musicBlock(std::size_t(kMusicBlockFrames * 2)) {}

void AudioMixer::startVoice(int voice, const PcmClip& clip, const VoiceStart& start) {
    assert(voice >= 0 && voice < kVoices);
    const std::lock_guard lock(m_mutex);
    // An empty clip leaves the voice silent, which also keeps a length of zero away from the fmod
    // in mixVoice().
    m_voices[std::size_t(voice)] = Voice{clip.frames() > 0 ? &clip : nullptr, 0.0, start, m_clock};
}

void AudioMixer::stopVoice(int voice) {
    assert(voice >= 0 && voice < kVoices);
    const std::lock_guard lock(m_mutex);
    // Once this returns no render is reading the clip, so the caller may free it.
    m_voices[std::size_t(voice)].clip = nullptr;
}

void AudioMixer::setVoiceGains(int voice, float left, float right) {
    assert(voice >= 0 && voice < kVoices);
    const std::lock_guard lock(m_mutex);
    m_voices[std::size_t(voice)].settings.left = left;
    m_voices[std::size_t(voice)].settings.right = right;
}

bool AudioMixer::isSounding(int voice) const {
    assert(voice >= 0 && voice < kVoices);
    const std::lock_guard lock(m_mutex);
    return m_voices[std::size_t(voice)].clip != nullptr;
}

bool AudioMixer::startMusic(SampleStream& stream, Resampler& resampler, std::int64_t frame,
                            bool loop, float left, float right) {
    const std::lock_guard lock(m_mutex);
    // Cleared before the seek, so a failed start leaves no music rather than the former stream.
    m_music.stream = nullptr;
    if (!stream.seek(frame)) {
        return false;
    }
    // The resampler still holds input from wherever it last read; without the reset that would be
    // heard at the new place.
    resampler.reset();
    m_music.stream = &stream;
    m_music.resampler = &resampler;
    m_music.loop = loop;
    m_music.paused = false;
    m_music.left = left;
    m_music.right = right;
    return true;
}

void AudioMixer::stopMusic() {
    const std::lock_guard lock(m_mutex);
    m_music.stream = nullptr;
}

void AudioMixer::setMusicPaused(bool paused) {
    const std::lock_guard lock(m_mutex);
    m_music.paused = paused;
}

bool AudioMixer::seekMusic(std::int64_t frame) {
    const std::lock_guard lock(m_mutex);
    if (!m_music.stream) {
        return false;
    }
    if (!m_music.stream->seek(frame)) {
        m_music.stream = nullptr;
        return false;
    }
    m_music.resampler->reset();
    return true;
}

void AudioMixer::setMusicLooping(bool loop) {
    const std::lock_guard lock(m_mutex);
    m_music.loop = loop;
}

void AudioMixer::setMusicGains(float left, float right) {
    const std::lock_guard lock(m_mutex);
    m_music.left = left;
    m_music.right = right;
}

MusicState AudioMixer::musicState(const SampleStream& stream) const {
    const std::lock_guard lock(m_mutex);
    // A stream is known by its address. One that ended was already cleared by mixMusic(), so it
    // counts as stopped.
    if (m_music.stream != &stream) {
        return MusicState::Stopped;
    }
    return m_music.paused ? MusicState::Paused : MusicState::Playing;
}

void AudioMixer::render(float* stereo, int frames) {
    const std::lock_guard lock(m_mutex);
    std::fill_n(stereo, 2 * frames, 0.0f);
    for (Voice& voice : m_voices) {
        if (voice.clip) {
            mixVoice(voice, stereo, frames);
        }
    }
    mixMusic(stereo, frames);
    // Clamped only after all is summed: 0.8 + 0.7 - 0.6 is a fair 0.9, though part of the sum
    // passes 1.
    m_bus.process(stereo, frames);
    m_clock += std::uint64_t(frames);
}

void AudioMixer::mixVoice(Voice& voice, float* stereo, int frames) {
    const PcmClip& clip = *voice.clip;
    const double length = double(clip.frames());
    const VoiceStart& settings = voice.settings;
    double position = voice.position;
    for (int i = 0; i < frames; ++i) {
        // Wrapped before the read, keeping the fraction so that a loop stays in step: at length
        // 100, position 101.5 goes on from 1.5.
        if (position >= length) {
            if (!settings.loop) {
                break;
            }
            position = std::fmod(position, length);
        }
        float left = 0.0f;
        float right = 0.0f;
        clipFrame(clip, position, settings.loop, left, right);
        stereo[2 * i] += left * settings.left;
        stereo[2 * i + 1] += right * settings.right;
        position += settings.rate;
    }
    voice.position = position;
    // Checked here as well, so that isSounding() turns false with the buffer that used up the
    // clip, not one buffer later.
    if (!settings.loop && position >= length) {
        voice.clip = nullptr;
    }
}

void AudioMixer::mixMusic(float* stereo, int frames) {
    if (!m_music.stream || m_music.paused) {
        return;
    }
    const int channels = m_music.resampler->channels();
    const int last = channels - 1;
    int done = 0;
    while (done < frames) {
        const int wanted = std::min(frames - done, kMusicBlockFrames);
        const int got = m_music.resampler->render(m_music, m_musicBlock.data(), wanted);
        float* out = stereo + 2 * done;
        for (int i = 0; i < got; ++i) {
            const float* frame = m_musicBlock.data() + i * channels;
            out[2 * i] += frame[0] * m_music.left;
            out[2 * i + 1] += frame[last] * m_music.right;
        }
        done += got;
        // The resampler gives fewer frames than asked only when its source has ended; the rest of
        // the buffer keeps just the voices.
        if (got < wanted) {
            m_music.stream = nullptr; // played to its end
            return;
        }
    }
}

// Runs inside render(), with the lock already held. The wrap happens below the resampler, so its
// filter runs across the seam without a reset: with 30 frames left and 100 wanted, it reads 30,
// seeks to 0 and reads 70.
int AudioMixer::Music::read(float* interleaved, int frames) {
    const int channels = stream->channels();
    int got = stream->read(interleaved, frames);
    while (loop && got < frames && stream->seek(0)) {
        const int more = stream->read(interleaved + got * channels, frames - got);
        // A stream that gives nothing even from its start would otherwise keep this loop going for
        // ever.
        if (more <= 0) {
            break;
        }
        got += more;
    }
    return got;
}

} // namespace sky

/*
 * Opens the sound output on a thread of its own, so that the game can start meanwhile, and puts
 * three forwarding classes in front of it that share one AudioOpening. Nearly every call they
 * forward passes through finish(), which waits for the thread the first time and then builds the
 * device, the music player and the sound pool together. Loading a clip is the exception: while the
 * output is still opening, the file is only noted and a handle given out, and the load is made up
 * later. finish() takes no lock, so these calls belong on one thread.
 */
#include "sdl/deferred_audio.h"

#include "audio/mixer_audio_device.h"
#include "audio/mixer_music_player.h"
#include "audio/mixer_sound_pool.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "sdl/sdl_audio_output.h"

#include <SDL.h>

namespace sky {

AudioOpening::AudioOpening() : AudioOpening(&SdlAudioOutput::open) {}

AudioOpening::AudioOpening(Opener open) : m_open(std::move(open)) {
    m_opener = SDL_CreateThread(
        [](void* self) {
            auto& opening = *static_cast<AudioOpening*>(self);
            opening.m_output = opening.m_open();
            // Set after m_output with release order, so that a reader who sees the flag with
            // acquire order also sees the finished output.
            opening.m_opened.store(true, std::memory_order_release);
            return 0;
        },
        "sound opening", this);
    if (!m_opener) {
        m_output = m_open(); // no thread to be had: open here, as the game always did
        m_opened.store(true, std::memory_order_release);
    }
}

AudioOpening::~AudioOpening() {
    // The thread writes into this object, so it must have ended before the members go, even if no
    // sound was ever asked for.
    finish();
}

void AudioOpening::finish() {
    // Both outcomes below set m_audio, so it marks the work as done; the thread must not be waited
    // for twice.
    if (m_audio) {
        return;
    }
    // The wait also makes the thread's write to m_output visible here. When no thread could be
    // made the handle is null, and SDL returns at once.
    SDL_WaitThread(m_opener, nullptr);
    m_opener = nullptr;
    if (m_output) {
        // All three work on the same mixer, reached through m_output, so the output has to outlive
        // them.
        m_audio = std::make_unique<MixerAudioDevice>(m_output->mixer());
        m_music = std::make_unique<MixerMusicPlayer>(m_output->mixer());
        m_soundPool = std::make_unique<MixerSoundPool>(m_output->mixer());
        return;
    }
    // SdlAudioOutput::open has said why; the game plays on without sound and without a call log.
    constexpr bool keepLog = false;
    m_audio = std::make_unique<RecordingAudioDevice>(keepLog);
    m_music = std::make_unique<RecordingMusicPlayer>(keepLog);
    m_soundPool = std::make_unique<RecordingSoundPool>(keepLog);
}

AudioDevice& AudioOpening::audio() {
    finish();
    return *m_audio;
}

MusicPlayer& AudioOpening::music() {
    finish();
    return *m_music;
}

SoundPool& AudioOpening::soundPool() {
    finish();
    return *m_soundPool;
}

DeferredAudioDevice::DeferredAudioDevice(std::shared_ptr<AudioOpening> opening)
    : m_opening(std::move(opening)) {}

// The handle returned is the clip's place in m_clips plus one, not the backend's number, so it can
// be given out before the backend exists. Two clips asked for during the opening get handles 1 and
// 2, while m_clips holds 0 for both.
int DeferredAudioDevice::loadClip(const std::filesystem::path& file) {
    if (m_opening->opened()) {
        // backend() runs before the push, so clips noted earlier are loaded while their places are
        // still the last in m_clips.
        m_clips.push_back(backend().loadClip(file));
    } else {
        m_noted.push_back(file);
        m_clips.push_back(0);
    }
    return int(m_clips.size());
}
int DeferredAudioDevice::play(int clip, float volume, bool loop) {
    return backend().play(backendClip(clip), volume, loop);
}
void DeferredAudioDevice::stop(int voice) {
    // Voices are the backend's own numbers, passed on unchanged by play(), so unlike clips they
    // need no translation.
    m_opening->audio().stop(voice);
}
bool DeferredAudioDevice::isPlaying(int voice) const {
    return m_opening->audio().isPlaying(voice);
}
void DeferredAudioDevice::setVolume(int voice, float volume) {
    m_opening->audio().setVolume(voice, volume);
}
void DeferredAudioDevice::setPan(int voice, float pan) {
    m_opening->audio().setPan(voice, pan);
}
// Waits for the opening if need be, then loads the noted clips and puts the real numbers in place
// of the zeros. With two clips and both noted, `first` is 0 and places 0 and 1 are filled.
AudioDevice& DeferredAudioDevice::backend() const {
    AudioDevice& audio = m_opening->audio();
    // The noted clips are the last of ours, in the order they were asked for.
    const std::size_t first = m_clips.size() - m_noted.size();
    for (std::size_t i = 0; i < m_noted.size(); ++i) {
        m_clips[first + i] = audio.loadClip(m_noted[i]);
    }
    // Without this, the next call would load the same files again.
    m_noted.clear();
    return audio;
}
int DeferredAudioDevice::backendClip(int clip) const {
    // Called first so that the place looked up below holds a real number and not the zero of a
    // noted clip.
    backend();
    // With three clips, handle 3 reads place 2, while 0, 4 or a negative handle becomes 0.
    return clip > 0 && std::size_t(clip) <= m_clips.size() ? m_clips[std::size_t(clip) - 1] : 0;
}

DeferredMusicPlayer::DeferredMusicPlayer(std::shared_ptr<AudioOpening> opening)
    : m_opening(std::move(opening)) {}

int DeferredMusicPlayer::load(const std::filesystem::path& file) {
    // Music is not noted as clips are: a load during the opening waits for it to end, and the
    // number returned is the backend's own.
    return m_opening->music().load(file);
}
void DeferredMusicPlayer::setLooping(int music, bool looping) {
    m_opening->music().setLooping(music, looping);
}
void DeferredMusicPlayer::seekTo(int music, int milliseconds) {
    m_opening->music().seekTo(music, milliseconds);
}
void DeferredMusicPlayer::setVolume(int music, float left, float right) {
    m_opening->music().setVolume(music, left, right);
}
void DeferredMusicPlayer::play(int music) {
    m_opening->music().play(music);
}
void DeferredMusicPlayer::pause(int music) {
    m_opening->music().pause(music);
}
void DeferredMusicPlayer::release(int music) {
    m_opening->music().release(music);
}
bool DeferredMusicPlayer::isPlaying(int music) const {
    return m_opening->music().isPlaying(music);
}
MusicPlayer& DeferredMusicPlayer::backend() const {
    return m_opening->music();
}

DeferredSoundPool::DeferredSoundPool(std::shared_ptr<AudioOpening> opening)
    : m_opening(std::move(opening)) {}

void DeferredSoundPool::makePool(int maxStreams) {
    // The pool's calls also wait for the opening, so making the pool early holds up the caller
    // until the output is ready or has failed.
    m_opening->soundPool().makePool(maxStreams);
}
int DeferredSoundPool::load(const std::filesystem::path& file) {
    return m_opening->soundPool().load(file);
}
void DeferredSoundPool::setVolume(int sound, float left, float right) {
    m_opening->soundPool().setVolume(sound, left, right);
}
int DeferredSoundPool::play(int sound, float left, float right, int priority, bool loop,
                            float rate) {
    return m_opening->soundPool().play(sound, left, right, priority, loop, rate);
}
void DeferredSoundPool::stop(int stream) {
    m_opening->soundPool().stop(stream);
}
void DeferredSoundPool::release() {
    m_opening->soundPool().release();
}
SoundPool& DeferredSoundPool::backend() const {
    return m_opening->soundPool();
}

} // namespace sky

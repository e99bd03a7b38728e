#pragma once

#include "platform/audio_device.h"
#include "platform/music_player.h"
#include "platform/sound_pool.h"

#include <memory>

struct SDL_Thread;

namespace sky {

class SdlAudioOutput;

// The sound output, opened on a thread of its own: probing the devices and greeting a sound
// server can take longer than everything else before the first frame, which needs no sound.
// The first call that does need it waits for the opening to finish. Without a device it
// ends as silence, like the desktop always did.
class AudioOpening {
public:
    AudioOpening(); // starts opening at once
    ~AudioOpening();
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    AudioDevice& audio();
    MusicPlayer& music();
    SoundPool& soundPool();

private:
    void finish();

    std::unique_ptr<SdlAudioOutput> m_output; // first, so it closes after the backends
    // An SDL thread rather than a std::thread: SDL frees what it keeps per thread (the error
    // text among it) only for threads it started.
    SDL_Thread* m_opener = nullptr;
    std::unique_ptr<AudioDevice> m_audio;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<SoundPool> m_soundPool;
};

// The three sound services of a platform, each passing every call on once the output is open.
class DeferredAudioDevice : public AudioDevice {
public:
    explicit DeferredAudioDevice(std::shared_ptr<AudioOpening> opening);

    int loadClip(const std::filesystem::path& file) override;
    int play(int clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPan(int voice, float pan) override;
    AudioDevice& backend() const; // waits for the opening

private:
    std::shared_ptr<AudioOpening> m_opening;
};

class DeferredMusicPlayer : public MusicPlayer {
public:
    explicit DeferredMusicPlayer(std::shared_ptr<AudioOpening> opening);

    int load(const std::filesystem::path& file) override;
    void setLooping(int music, bool looping) override;
    void seekTo(int music, int milliseconds) override;
    void setVolume(int music, float left, float right = kSameAsLeft) override;
    void play(int music) override;
    void pause(int music) override;
    void release(int music) override;
    bool isPlaying(int music) const override;
    MusicPlayer& backend() const; // waits for the opening

private:
    std::shared_ptr<AudioOpening> m_opening;
};

class DeferredSoundPool : public SoundPool {
public:
    explicit DeferredSoundPool(std::shared_ptr<AudioOpening> opening);

    void makePool(int maxStreams) override;
    int load(const std::filesystem::path& file) override;
    void setVolume(int sound, float left, float right = kSameAsLeft) override;
    int play(int sound, float left, float right, int priority, bool loop, float rate) override;
    void stop(int stream) override;
    void release() override;
    SoundPool& backend() const; // waits for the opening

private:
    std::shared_ptr<AudioOpening> m_opening;
};

} // namespace sky

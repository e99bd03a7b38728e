#pragma once

#include "platform/audio_device.h"
#include "platform/music_player.h"
#include "platform/sound_pool.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Thread;

namespace sky {

class SdlAudioOutput;

// The sound output, opened on a thread of its own: probing the devices and greeting a sound
// server can take longer than everything else before the first frame, which needs no sound.
// The first call that does need it waits for the opening to finish. Without a device it
// ends as silence, like the desktop always did.
class AudioOpening {
public:
    using Opener = std::function<std::unique_ptr<SdlAudioOutput>()>;

    AudioOpening(); // starts opening at once
    explicit AudioOpening(Opener open);
    ~AudioOpening();
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    bool opened() const { return m_opened.load(std::memory_order_acquire); } // without waiting
    AudioDevice& audio();
    MusicPlayer& music();
    SoundPool& soundPool();

private:
    void finish();

    Opener m_open;
    std::atomic<bool> m_opened{false};
    std::unique_ptr<SdlAudioOutput> m_output; // first, so it closes after the backends
    // An SDL thread rather than a std::thread: SDL frees what it keeps per thread (the error
    // text among it) only for threads it started.
    SDL_Thread* m_opener = nullptr;
    std::unique_ptr<AudioDevice> m_audio;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<SoundPool> m_soundPool;
};

// The three sound services of a platform, each passing every call on once the output is open.
// The emitters' clips, which a scene names while it is built, are only noted until then, so
// that building the scene does not wait for the sound server.
class DeferredAudioDevice : public AudioDevice {
public:
    explicit DeferredAudioDevice(std::shared_ptr<AudioOpening> opening);

    int loadClip(const std::filesystem::path& file) override;
    int play(int clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPan(int voice, float pan) override;
    AudioDevice& backend() const; // waits for the opening, then loads the clips noted

private:
    int backendClip(int clip) const;

    std::shared_ptr<AudioOpening> m_opening;
    mutable std::vector<std::filesystem::path> m_noted; // of clips not loaded yet, in order
    mutable std::vector<int> m_clips;                   // the backend's id of each of ours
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

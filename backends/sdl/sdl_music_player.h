#pragma once

#include "platform/music_player.h"

#include <map>
#include <memory>

typedef struct _Mix_Music Mix_Music;

namespace sky {

class SdlMixer;

// Streamed OGG music through SDL_mixer's single music channel. SDL_mixer has one music
// volume, so a track plays at the louder of its two volumes.
class SdlMusicPlayer : public MusicPlayer {
public:
    explicit SdlMusicPlayer(std::shared_ptr<SdlMixer> mixer);
    ~SdlMusicPlayer() override;
    SdlMusicPlayer(const SdlMusicPlayer&) = delete;
    SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

    int load(const std::filesystem::path& file) override;
    void setLooping(int music, bool looping) override;
    void seekTo(int music, int milliseconds) override;
    void setVolume(int music, float left, float right = kSameAsLeft) override;
    void play(int music) override;
    void pause(int music) override;
    void release(int music) override;
    bool isPlaying(int music) const override;

private:
    struct Track {
        Mix_Music* music = nullptr;
        bool looping = false;
        double startSeconds = 0.0; // where the next play from the top starts
        int volume = 128;
    };

    Track* find(int music);
    bool isCurrent(int music) const; // in the mixer, playing or paused

    std::shared_ptr<SdlMixer> m_mixer; // first, so it closes after the music is freed
    std::map<int, Track> m_tracks;
    int m_nextId = 1;
    int m_current = 0;
};

} // namespace sky

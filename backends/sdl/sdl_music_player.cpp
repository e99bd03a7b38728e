/*
 * Keeps loaded tracks in a table by id and plays one at a time on SDL_mixer's music channel.
 * Volume and start position set on a track that is not current wait in its entry until play
 * applies them; on the current one they reach the mixer at once. m_current names the last track
 * started, but isCurrent also asks the mixer, so a track that ran out counts as stopped without a
 * callback.
 */
#include "sdl/sdl_music_player.h"

#include "core/log.h"
#include "sdl/sdl_mixer.h"
#include "sdl/sdl_volume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace sky {

namespace {

// SDL_mixer refuses a position past the end and then plays nothing at all, so a looping
// track wraps around to where that many seconds of looping would have brought it. Any other
// track has nothing left to play there.
std::optional<double> playablePosition(Mix_Music* music, bool looping, double seconds) {
    // SDL_mixer gives a negative length when it does not know one, and then the position passes
    // unchanged. In a 60 s track, 150 s becomes 30 s when looping and nothing otherwise.
    const double length = Mix_MusicDuration(music);
    if (length <= 0.0 || seconds < length) {
        return seconds;
    }
    if (looping) {
        return std::fmod(seconds, length);
    }
    return std::nullopt;
}

} // namespace

SdlMusicPlayer::SdlMusicPlayer(std::shared_ptr<SdlMixer> mixer) : m_mixer(std::move(mixer)) {}

SdlMusicPlayer::~SdlMusicPlayer() {
    Mix_HaltMusic();
    for (auto& [id, track] : m_tracks) {
        Mix_FreeMusic(track.music);
    }
}

int SdlMusicPlayer::load(const std::filesystem::path& file) {
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
        logWarning("music " + file.string() + " cannot be read: " + Mix_GetError());
        return 0;
    }
    // Ids start at 1 and are not reused, so 0 can mean failure and a released id stays unknown.
    const int id = m_nextId++;
    m_tracks[id].music = music;
    return id;
}

void SdlMusicPlayer::setLooping(int music, bool looping) {
    // SDL_mixer fixes the loop count when a track starts, so this holds from the next play.
    if (Track* track = find(music)) {
        track->looping = looping;
    }
}

void SdlMusicPlayer::seekTo(int music, int milliseconds) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    const double seconds = std::max(milliseconds, 0) / 1000.0;
    if (!isCurrent(music)) {
        // Used up by the next play, which sets it back to 0.
        track->startSeconds = seconds;
    } else if (const auto position = playablePosition(track->music, track->looping, seconds)) {
        Mix_SetMusicPosition(*position);
    } else {
        Mix_HaltMusic();
    }
}

void SdlMusicPlayer::setVolume(int music, float left, float right) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    track->volume = stereoVolume(left, right == kSameAsLeft ? left : right).volume;
    if (isCurrent(music)) {
        Mix_VolumeMusic(track->volume);
    }
}

void SdlMusicPlayer::play(int music) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    // A paused track is still current, so it carries on from where it stopped.
    if (isCurrent(music)) {
        Mix_ResumeMusic();
        return;
    }
    Mix_VolumeMusic(track->volume);
    const int loops = track->looping ? -1 : 1;
    const auto start = playablePosition(track->music, track->looping, track->startSeconds);
    track->startSeconds = 0.0;
    if (!start) {
        Mix_HaltMusic(); // another track stops all the same
        m_current = 0;
        return;
    }
    // If starting at the position fails, the track starts from its beginning instead.
    if (Mix_FadeInMusicPos(track->music, loops, 0, *start) != 0 &&
        Mix_PlayMusic(track->music, loops) != 0) {
        logWarning(std::string("music cannot be played: ") + Mix_GetError());
        m_current = 0;
        return;
    }
    m_current = music;
}

void SdlMusicPlayer::pause(int music) {
    if (isCurrent(music)) {
        Mix_PauseMusic();
    }
}

void SdlMusicPlayer::release(int music) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    if (isCurrent(music)) {
        Mix_HaltMusic();
        m_current = 0;
    }
    Mix_FreeMusic(track->music);
    m_tracks.erase(music);
}

bool SdlMusicPlayer::isPlaying(int music) const {
    // Mix_PlayingMusic also counts paused music, so the pause has to be asked about separately.
    return isCurrent(music) && Mix_PausedMusic() == 0;
}

SdlMusicPlayer::Track* SdlMusicPlayer::find(int music) {
    const auto it = m_tracks.find(music);
    return it == m_tracks.end() ? nullptr : &it->second;
}

bool SdlMusicPlayer::isCurrent(int music) const {
    return music != 0 && music == m_current && Mix_PlayingMusic() != 0;
}

} // namespace sky

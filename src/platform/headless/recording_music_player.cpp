/*
 * Imitates a music player in which at most one track plays at a time. load creates a track under a
 * new id, and the other calls log their raw arguments first and then change that track's state if
 * the id is known. Calls with unknown or released ids therefore show up in the log but have no
 * other effect. Positions change only through seekTo and through play, which rewinds the track it
 * replaces.
 */
#include "platform/headless/recording_music_player.h"

#include "core/log.h"
#include "platform/platform.h"

#include <cassert>

namespace sky {

int RecordingMusicPlayer::load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        logWarning("music " + file.string() + " cannot be read");
        m_log.add("load %s = 0", file.filename().c_str());
        return 0;
    }
    // Ids only count up and are not reused after release, so an old id cannot reach a newer track.
    // Loading the same file twice gives two independent tracks.
    const int id = m_nextId++;
    m_tracks[id].file = file;
    m_log.add("load %s = %d", file.filename().c_str(), id);
    return id;
}

void RecordingMusicPlayer::setLooping(int music, bool looping) {
    m_log.add("setLooping %d %s", music, looping ? "on" : "off");
    if (Track* t = find(music)) {
        t->looping = looping;
    }
}

void RecordingMusicPlayer::seekTo(int music, int milliseconds) {
    m_log.add("seekTo %d %d", music, milliseconds);
    if (Track* t = find(music)) {
        t->positionMs = milliseconds < 0 ? 0 : milliseconds;
    }
}

void RecordingMusicPlayer::setVolume(int music, float left, float right) {
    m_log.add("setVolume %d %g %g", music, double(left), double(right));
    if (Track* t = find(music)) {
        t->left = left;
        // The log line above shows the right volume as passed, while the track stores the resolved
        // one: left 0.5 with kSameAsLeft gives 0.5 on both sides.
        t->right = right == kSameAsLeft ? left : right;
    }
}

void RecordingMusicPlayer::play(int music) {
    m_log.add("play %d", music);
    Track* t = find(music);
    // An unknown id returns before the loop, so it does not silence the track now playing.
    if (!t) {
        return;
    }
    for (auto& [id, other] : m_tracks) {
        // Only a playing track is rewound; one already paused keeps its position. If track 1 plays
        // from 5000 ms and track 2 starts, track 1 goes back to 0.
        if (id != music && other.playing) {
            other.playing = false;
            other.positionMs = 0; // stopped, not paused
        }
    }
    t->playing = true;
}

void RecordingMusicPlayer::pause(int music) {
    m_log.add("pause %d", music);
    if (Track* t = find(music)) {
        t->playing = false;
    }
}

void RecordingMusicPlayer::release(int music) {
    m_log.add("release %d", music);
    m_tracks.erase(music);
}

bool RecordingMusicPlayer::isPlaying(int music) const {
    const Track* t = track(music);
    return t && t->playing;
}

// The pointer stays valid while other tracks are loaded or released, until this one is released.
const RecordingMusicPlayer::Track* RecordingMusicPlayer::track(int music) const {
    const auto it = m_tracks.find(music);
    return it == m_tracks.end() ? nullptr : &it->second;
}

RecordingMusicPlayer::Track* RecordingMusicPlayer::find(int music) {
    const auto it = m_tracks.find(music);
    return it == m_tracks.end() ? nullptr : &it->second;
}

RecordingMusicPlayer& recordingMusic(Platform& platform) {
    auto* music = dynamic_cast<RecordingMusicPlayer*>(platform.music.get());
    assert(music && "the world was not made with the headless platform");
    return *music;
}

} // namespace sky

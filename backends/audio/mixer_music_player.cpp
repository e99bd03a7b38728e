/*
 * Keeps the loaded tracks by id and hands at most one at a time to the mixer as its music. A track
 * is current while the mixer holds its stream, playing or paused; the calls ask the mixer each
 * time, because a track can end during a render. Looping and volume are stored in the track and
 * passed on at once if it is current. A seek on any other track waits in startFrame for the next
 * play().
 */
#include "audio/mixer_music_player.h"

#include "audio/audio_mixer.h"
#include "audio/resampler.h"
#include "audio/stereo_gains.h"
#include "audio/vorbis_stream.h"
#include "core/log.h"

#include <algorithm>
#include <optional>
#include <string>

namespace sky {

namespace {

// A looping track wraps around to where that much looping would have brought it; any other
// track has nothing left to play past its end.
std::optional<std::int64_t> playableFrame(const VorbisStream& stream, bool looping,
                                          std::int64_t frame) {
    const std::int64_t length = stream.frames();
    // A length of zero or less gives nothing to wrap by, so the frame passes as it is and the
    // stream's seek decides. With 1000 frames, 2500 becomes 500 in a looping track and nothing in
    // another.
    if (length <= 0 || frame < length) {
        return frame;
    }
    if (looping) {
        return frame % length;
    }
    return std::nullopt;
}

std::int64_t frameAt(const VorbisStream& stream, int milliseconds) {
    // Widened before the product: 60000 ms at 44100 Hz multiplies to 2646000000, too much for a
    // 32-bit int, before the division gives frame 2646000.
    return std::int64_t(std::max(milliseconds, 0)) * stream.rate() / 1000;
}

// A file that decodes from its start yet not from a later page is damaged there.
void warnUnplayable(const std::filesystem::path& file, const VorbisStream& stream,
                    std::int64_t frame) {
    logWarning("music " + file.string() + " cannot be played from " +
               std::to_string(frame * 1000 / stream.rate()) + " ms");
}

} // namespace

MixerMusicPlayer::MixerMusicPlayer(std::shared_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {}

MixerMusicPlayer::~MixerMusicPlayer() {
    // The mixer reads the stream and resampler in place, so it must drop them before m_tracks is
    // destroyed.
    m_mixer->stopMusic();
}

int MixerMusicPlayer::load(const std::filesystem::path& file) {
    std::string problem;
    std::unique_ptr<VorbisStream> stream = VorbisStream::open(file, problem);
    if (!stream) {
        logWarning("music " + file.string() + " " + problem);
        return 0;
    }
    const int id = m_nextId++;
    Track& track = m_tracks[id];
    // Made before the stream is moved into the track, as `stream` is null after that.
    track.resampler =
        std::make_unique<Resampler>(stream->rate(), m_mixer->rate(), stream->channels());
    track.stream = std::move(stream);
    track.file = file;
    return id;
}

void MixerMusicPlayer::setLooping(int music, bool looping) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    track->looping = looping;
    if (isCurrent(music)) {
        m_mixer->setMusicLooping(looping);
    }
}

void MixerMusicPlayer::seekTo(int music, int milliseconds) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    const std::int64_t frame = frameAt(*track->stream, milliseconds);
    // Kept unwrapped: play() checks it against the looping set by then, not the one set now.
    if (!isCurrent(music)) {
        track->startFrame = frame;
    } else if (const auto playable = playableFrame(*track->stream, track->looping, frame)) {
        if (!m_mixer->seekMusic(*playable)) {
            warnUnplayable(track->file, *track->stream, *playable);
        }
    } else {
        // Past the end of a track that does not loop, a seek ends it, and the next play() begins
        // at the top.
        m_mixer->stopMusic();
    }
}

void MixerMusicPlayer::setVolume(int music, float left, float right) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    track->left = clampedGain(left);
    // The marker is looked for in the raw value, before any clamping.
    track->right = clampedGain(right == kSameAsLeft ? left : right);
    if (isCurrent(music)) {
        m_mixer->setMusicGains(track->left, track->right);
    }
}

void MixerMusicPlayer::play(int music) {
    Track* track = find(music);
    if (!track) {
        return;
    }
    // A current track only resumes from where it is; playing it again does not restart it.
    if (isCurrent(music)) {
        m_mixer->setMusicPaused(false);
        return;
    }
    const auto start = playableFrame(*track->stream, track->looping, track->startFrame);
    // A stored seek serves one play() and is spent even if that play cannot start.
    track->startFrame = 0;
    if (!start) {
        m_mixer->stopMusic(); // another track stops all the same
        return;
    }
    if (!m_mixer->startMusic(*track->stream, *track->resampler, *start, track->looping, track->left,
                             track->right)) {
        warnUnplayable(track->file, *track->stream, *start);
    }
}

void MixerMusicPlayer::pause(int music) {
    if (isCurrent(music)) {
        m_mixer->setMusicPaused(true);
    }
}

void MixerMusicPlayer::release(int music) {
    if (!find(music)) {
        return;
    }
    // Stopped before the erase, which frees the stream and resampler the mixer may be reading.
    if (isCurrent(music)) {
        m_mixer->stopMusic();
    }
    m_tracks.erase(music);
}

bool MixerMusicPlayer::isPlaying(int music) const {
    const auto it = m_tracks.find(music);
    return it != m_tracks.end() && m_mixer->musicState(*it->second.stream) == MusicState::Playing;
}

MixerMusicPlayer::Track* MixerMusicPlayer::find(int music) {
    const auto it = m_tracks.find(music);
    return it == m_tracks.end() ? nullptr : &it->second;
}

// A track that has played to its end is no longer current, so play() starts it afresh instead of
// resuming it.
bool MixerMusicPlayer::isCurrent(int music) const {
    const auto it = m_tracks.find(music);
    return it != m_tracks.end() && m_mixer->musicState(*it->second.stream) != MusicState::Stopped;
}

} // namespace sky

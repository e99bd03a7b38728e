/*
 * Imitates an audio device by bookkeeping alone: no sound is made. loadClip numbers the files,
 * play puts a clip into a slot and returns that slot's current handle, and the other calls turn a
 * handle back into its slot before touching anything. A handle whose voice has ended or been taken
 * over finds no slot, so using it changes nothing. Slot numbers also index the voice settings, so
 * both tables must keep the same size.
 */
#include "platform/headless/recording_audio_device.h"

#include "core/log.h"
#include "platform/platform.h"

#include <cassert>

namespace sky {

namespace {

// A looping voice is never taken over; of the others the oldest goes first.
constexpr int kOncePriority = 0;
constexpr int kLoopPriority = 1;

} // namespace

RecordingAudioDevice::RecordingAudioDevice(bool keepLog)
    : m_slots(kVoices), m_voices(kVoices), m_log(keepLog) {}

int RecordingAudioDevice::loadClip(const std::filesystem::path& file) {
    // Files are matched by path as spelled. A repeated load returns here without a log line.
    if (const auto it = m_clipIds.find(file); it != m_clipIds.end()) {
        return it->second;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        logWarning("sound clip " + file.string() + " cannot be read");
        m_log.add("loadClip %s = 0", file.filename().c_str());
        return 0;
    }
    // The id is the list size after adding, so the first file gets 1 and 0 stays free to mean
    // failure. Failed loads are not remembered and can be tried again.
    m_clipFiles.push_back(file);
    const int id = int(m_clipFiles.size());
    m_clipIds.emplace(file, id);
    m_log.add("loadClip %s = %d", file.filename().c_str(), id);
    return id;
}

int RecordingAudioDevice::play(int clip, float volume, bool loop) {
    int voice = 0;
    if (clip > 0 && clip <= int(m_clipFiles.size())) {
        // The slot is sought with the lower priority even for a looping clip, so a new loop cannot
        // push out an older one; only the occupied slot then carries the loop priority.
        const int slot = m_slots.choose(kOncePriority, [](int) { return false; });
        if (slot >= 0) {
            voice = m_slots.occupy(slot, clip, loop ? kLoopPriority : kOncePriority, loop);
            // Replaces the whole entry, so a pan set on the slot's former voice does not carry
            // over.
            m_voices[std::size_t(slot)] = Voice{clip, volume, 0.0f, loop};
        }
    }
    m_log.add("play %d %g %s = %d", clip, double(volume), loop ? "loop" : "once", voice);
    return voice;
}

void RecordingAudioDevice::stop(int voice) {
    m_log.add("stop %d", voice);
    finish(voice);
}

bool RecordingAudioDevice::isPlaying(int voice) const {
    return m_slots.slotOf(voice) >= 0;
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
    m_log.add("setVolume %d %g", voice, double(volume));
    if (const int slot = m_slots.slotOf(voice); slot >= 0) {
        m_voices[std::size_t(slot)].volume = volume;
    }
}

void RecordingAudioDevice::setPan(int voice, float pan) {
    m_log.add("setPan %d %g", voice, double(pan));
    if (const int slot = m_slots.slotOf(voice); slot >= 0) {
        m_voices[std::size_t(slot)].pan = pan;
    }
}

// The entry belongs to the slot, not the voice: a later play that takes the slot overwrites what
// the pointer shows.
const RecordingAudioDevice::Voice* RecordingAudioDevice::voice(int voice) const {
    const int slot = m_slots.slotOf(voice);
    return slot < 0 ? nullptr : &m_voices[std::size_t(slot)];
}

std::filesystem::path RecordingAudioDevice::clipFile(int clip) const {
    if (clip <= 0 || clip > int(m_clipFiles.size())) {
        return {};
    }
    return m_clipFiles[std::size_t(clip - 1)];
}

// Unlike stop(), adds nothing to the log, so a test can end a clip without it looking like a
// request from the game.
void RecordingAudioDevice::finish(int voice) {
    if (const int slot = m_slots.slotOf(voice); slot >= 0) {
        m_slots.vacate(slot);
    }
}

RecordingAudioDevice& recordingAudio(Platform& platform) {
    auto* audio = dynamic_cast<RecordingAudioDevice*>(platform.audio.get());
    assert(audio && "the world was not made with the headless platform");
    return *audio;
}

} // namespace sky

/*
 * Imitates a sound pool: makePool opens it, load fills it with sounds, play puts a sound on a
 * stream, and release empties it. A load needs a pool first, and a failed load or play gives 0,
 * which is no valid sound or stream. Sounds keep their own volumes, while the volumes and rate
 * given to play are only logged.
 */
#include "platform/headless/recording_sound_pool.h"

#include "core/log.h"
#include "platform/platform.h"

#include <cassert>

namespace sky {

void RecordingSoundPool::makePool(int maxStreams) {
    m_log.add("makePool %d", maxStreams);
    // A new pool drops the sounds and streams of the one before. The id counter is left running,
    // so a sound id from the old pool stays unknown instead of naming a new sound.
    m_sounds.clear();
    m_streams.reset(maxStreams);
    m_hasPool = true;
}

int RecordingSoundPool::load(const std::filesystem::path& file) {
    // Passing an error code makes the file check below answer false instead of throwing when the
    // path cannot be examined.
    std::error_code error;
    if (!m_hasPool) {
        logWarning("sound " + file.string() + " loaded before any pool was made");
    } else if (!std::filesystem::is_regular_file(file, error)) {
        logWarning("sound " + file.string() + " cannot be read");
    } else {
        const int id = m_nextSound++;
        m_sounds[id].file = file;
        m_log.add("load %s = %d", file.filename().c_str(), id);
        return id;
    }
    // Both refusals above end here, so the log shows the same line whether the pool or the file
    // was missing.
    m_log.add("load %s = 0", file.filename().c_str());
    return 0;
}

void RecordingSoundPool::setVolume(int sound, float left, float right) {
    m_log.add("setVolume %d %g %g", sound, double(left), double(right));
    if (const auto it = m_sounds.find(sound); it != m_sounds.end()) {
        it->second.left = left;
        it->second.right = right == kSameAsLeft ? left : right;
    }
}

int RecordingSoundPool::play(int sound, float left, float right, int priority, bool loop,
                             float rate) {
    int stream = 0;
    if (m_sounds.contains(sound)) {
        // The request competes with its own priority, looping or not. A negative slot means no
        // stream could be had, and the play is logged with stream 0.
        const int slot = m_streams.choose(priority, [](int) { return false; });
        if (slot >= 0) {
            stream = m_streams.occupy(slot, sound, priority, loop);
        }
    }
    m_log.add("play %d %g %g %d %s %g = %d", sound, double(left), double(right), priority,
              loop ? "loop" : "once", double(rate), stream);
    return stream;
}

void RecordingSoundPool::stop(int stream) {
    m_log.add("stop %d", stream);
    finish(stream);
}

// Shared by stop(), which logs first; called directly it leaves no log line. A stream that already
// ended or was taken over is ignored.
void RecordingSoundPool::finish(int stream) {
    if (const int slot = m_streams.slotOf(stream); slot >= 0) {
        m_streams.vacate(slot);
    }
}

void RecordingSoundPool::release() {
    m_log.add("release");
    m_sounds.clear();
    m_streams.reset(0);
    m_hasPool = false;
}

// The pointer holds until the next makePool() or release(), which clear the sounds.
const RecordingSoundPool::Sound* RecordingSoundPool::sound(int id) const {
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? nullptr : &it->second;
}

RecordingSoundPool& recordingSoundPool(Platform& platform) {
    auto* pool = dynamic_cast<RecordingSoundPool*>(platform.soundPool.get());
    assert(pool && "the world was not made with the headless platform");
    return *pool;
}

} // namespace sky

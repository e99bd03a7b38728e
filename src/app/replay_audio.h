#pragma once

#include "platform/audio_device.h"

#include <memory>

namespace skylorn {

// The sound device while a replay runs ahead unseen: the same device, silent until told,
// so that a round's minutes of explosions do not sound at once.
class ReplayAudio : public sky::AudioDevice {
public:
    explicit ReplayAudio(std::unique_ptr<sky::AudioDevice> real) : m_real(std::move(real)) {}

    std::unique_ptr<sky::AudioDevice> release() { return std::move(m_real); }
    void setSilent(bool silent) { m_silent = silent; }

    int loadClip(const std::filesystem::path& file) override { return m_real->loadClip(file); }
    int play(int clip, float volume, bool loop) override {
        return m_silent ? 0 : m_real->play(clip, volume, loop);
    }
    void stop(int voice) override { m_real->stop(voice); }
    bool isPlaying(int voice) const override { return m_real->isPlaying(voice); }
    void setVolume(int voice, float volume) override { m_real->setVolume(voice, volume); }
    void setPan(int voice, float pan) override { m_real->setPan(voice, pan); }

private:
    std::unique_ptr<sky::AudioDevice> m_real;
    bool m_silent = false;
};

} // namespace skylorn

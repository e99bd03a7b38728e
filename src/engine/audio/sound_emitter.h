#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <string_view>

namespace sky {

class AudioDevice;

// Plays one clip at a time for its object, once or looping, at a volume from 0 to 1. Sounds
// are not placed in space: every emitter is heard at its volume wherever its object is.
// Disabling it or deactivating its object stops the sound.
class SoundEmitter : public Component {
public:
    SoundEmitter() = default;
    explicit SoundEmitter(AudioClip clip) : m_clip(clip) {}

    const AudioClip& clip() const { return m_clip; }
    void setClip(AudioClip clip) { m_clip = clip; }
    void setClip(std::string_view assetName); // from the world's clip library

    float volume() const { return m_volume; }
    void setVolume(float volume); // clamped to 0..1; the sound playing now follows
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; } // from the next play

    // Starts the clip from its beginning, cutting what this emitter played before. Does
    // nothing while the emitter is disabled or its object inactive.
    void play();
    void stop();
    bool isPlaying() const;

    void engineDisabled() override;

private:
    AudioDevice* device() const;

    AudioClip m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    int m_voice = 0;
};

} // namespace sky

#pragma once

#include "audio/audio_mixer.h"
#include "audio/vorbis_stream.h"
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sky::test {

inline std::filesystem::path audioFile(const char* name) {
    return resolveAssetDir({}) / "audio" / name;
}

// A file decoded as it is, to hold what the mixer plays against.
inline std::vector<float> decodedFile(const char* name) {
    std::string problem;
    const auto stream = VorbisStream::open(audioFile(name), problem);
    std::vector<float> frames(std::size_t(stream->frames() * stream->channels()));
    frames.resize(std::size_t(stream->read(frames.data(), int(stream->frames()))));
    return frames;
}

// A mixer at the game's sounds' own rate, so what it plays can be compared frame by frame.
struct MixerAtFileRate {
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>(32000);
    std::vector<float> out;

    float left(int frame) const { return out[std::size_t(2 * frame)]; }
    float right(int frame) const { return out[std::size_t(2 * frame + 1)]; }
    void render(int frames) {
        out.assign(std::size_t(2 * frames), 1.0f);
        mixer->render(out.data(), frames);
    }
    bool silent() const {
        return std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; });
    }
};

} // namespace sky::test

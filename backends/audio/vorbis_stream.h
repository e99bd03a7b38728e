#pragma once

#include "audio/sample_stream.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace sky {

// An Ogg Vorbis file held whole in memory, compressed, and decoded as it is read: decoding
// then touches no file and allocates nothing, so the audio thread may read it.
class VorbisStream : public SampleStream {
public:
    // Null when the file cannot be read or holds no Vorbis sound; `problem` says why.
    static std::unique_ptr<VorbisStream> open(const std::filesystem::path& file,
                                              std::string& problem);

    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    std::int64_t frames() const override { return m_frames; }
    int read(float* interleaved, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    VorbisStream(std::vector<unsigned char> bytes, stb_vorbis* decoder);

    std::vector<unsigned char> m_bytes; // what m_decoder reads from
    stb_vorbis* m_decoder;
    int m_rate = 0;
    int m_channels = 0;
    std::int64_t m_frames = 0;
};

} // namespace sky

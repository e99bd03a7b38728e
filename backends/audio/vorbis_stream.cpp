/*
 * Decodes Ogg Vorbis into interleaved floats from a copy of the file in memory. Opening checks the
 * file, reads it whole, starts a decoder on the bytes and then hands both to one stream object,
 * which asks for the rate, channel count and length once. Reading and seeking move the same
 * decoder position, so a read carries on from wherever the last read or seek left it.
 */
#include "audio/vorbis_stream.h"

#include "platform/content_file.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

// Required for: Ogg Vorbis decoding, built in this unit only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace sky {

namespace {

bool readBytes(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that did not open leaves the stream failed and not at its end, which gives false.
    return in.good() || in.eof();
}

} // namespace

std::unique_ptr<VorbisStream> VorbisStream::open(const std::filesystem::path& file,
                                                 std::string& problem) {
    if (const auto fileProblem = contentFileProblem(file)) {
        problem = std::string(*fileProblem);
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (!readBytes(file, bytes)) {
        problem = "cannot be read";
        return nullptr;
    }
    int error = 0;
    // The decoder takes its length as an int, so larger files are refused before the cast could
    // wrap.
    stb_vorbis* decoder =
        bytes.size() > std::size_t(INT_MAX)
            ? nullptr
            : stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!decoder) {
        problem = "is not an Ogg Vorbis sound";
        return nullptr;
    }
    // From here the stream owns the decoder, so the early return below closes it through the
    // destructor.
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(bytes), decoder));
    if (stream->m_rate <= 0 || stream->m_channels <= 0) {
        problem = "is not an Ogg Vorbis sound";
        return nullptr;
    }
    return stream;
}

// The bytes move without their storage moving, so the decoder's view of them holds.
VorbisStream::VorbisStream(std::vector<unsigned char> bytes, stb_vorbis* decoder)
    : m_bytes(std::move(bytes)), m_decoder(decoder) {
    const stb_vorbis_info info = stb_vorbis_get_info(m_decoder);
    m_rate = int(info.sample_rate);
    m_channels = std::min(info.channels, 2); // more are mixed down to two by the decoder
    m_frames = std::int64_t(stb_vorbis_stream_length_in_samples(m_decoder));
}

VorbisStream::~VorbisStream() {
    stb_vorbis_close(m_decoder);
}

int VorbisStream::read(float* interleaved, int frames) {
    int got = 0;
    while (got < frames) {
        // The call is told the room in floats but answers in frames: had 600 of 1000 stereo frames
        // arrived, the next would go to float 1200 with room for 800.
        const int n = stb_vorbis_get_samples_float_interleaved(
            m_decoder, m_channels, interleaved + std::size_t(got * m_channels),
            (frames - got) * m_channels);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    return got;
}

bool VorbisStream::seek(std::int64_t frame) {
    if (frame <= 0) {
        return stb_vorbis_seek_start(m_decoder) != 0;
    }
    if (frame >= m_frames) {
        return false;
    }
    // m_frames came from an unsigned count, so a frame below it fits the cast.
    return stb_vorbis_seek(m_decoder, unsigned(frame)) != 0;
}

} // namespace sky

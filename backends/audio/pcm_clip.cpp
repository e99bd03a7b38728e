/*
 * Pulls a whole Vorbis stream through a resampler, block by block, into one vector.
 */
#include "audio/pcm_clip.h"

#include "audio/resampler.h"
#include "audio/vorbis_stream.h"

namespace sky {

std::optional<PcmClip> loadPcmClip(const std::filesystem::path& file, int rate,
                                   std::string& problem) {
    const std::unique_ptr<VorbisStream> stream = VorbisStream::open(file, problem);
    if (!stream) {
        return std::nullopt;
    }
    PcmClip clip;
    clip.channels = stream->channels();
    Resampler resampler(stream->rate(), rate, clip.channels);
    constexpr int kBlock = 4096;
    // Used only to reserve; the one more covers the division's rounding down. 32000 frames from
    // 32000 to 44100 Hz give 44101.
    const std::int64_t expected = stream->frames() * rate / stream->rate() + 1;
    clip.samples.reserve(std::size_t(expected * clip.channels));
    float block[kBlock * 2];
    for (;;) {
        const int got = resampler.render(*stream, block, kBlock);
        clip.samples.insert(clip.samples.end(), block, block + got * clip.channels);
        // A short block marks the end; a clip of exactly 4096 frames takes a second, empty one.
        if (got < kBlock) {
            break;
        }
    }
    return clip;
}

} // namespace sky

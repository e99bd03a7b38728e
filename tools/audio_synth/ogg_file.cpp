/*
 * Writes samples to a mono Ogg Vorbis file with libvorbis and reads such a file back with
 * stb_vorbis. Writing passes data down a chain: samples go into the analysis buffer, come out as
 * blocks, become packets and are gathered into pages, which are what reaches the disk. Each stage
 * may hold data back, so each is drained in its own loop before more samples are fed in. Reading
 * decodes the whole file into memory and gives nothing for a file that is not mono.
 */
#include "ogg_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

// Required for: decoding what was written with the decoder the game uses, built in this unit.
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

namespace synth {

bool writeOgg(const std::filesystem::path& path, const Samples& samples, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        std::fprintf(stderr, "audio_synth: the encoder refused its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "skylorn audio_synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x534b59); // fixed serial keeps the output the same run to run

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "audio_synth: cannot write %s\n", path.c_str());
        return false;
    }
    ogg_page og;
    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    // A Vorbis stream has to begin with these three packets in this order: identification,
    // comment, setup.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing forces the headers out even on a partly filled page, because the format wants the
    // audio to start on a fresh page.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, std::size_t(og.header_len), file);
        std::fwrite(og.body, 1, std::size_t(og.body_len), file);
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // pos grows by n alone, so it stops at the size and the subtraction cannot wrap. 10000
        // samples go in as 4096, 4096 and 1808, and a fourth round finds n = 0.
        const std::size_t n = std::min(kChunk, samples.size() - pos);
        if (n == 0) {
            // A count of zero tells the encoder that the input has ended, so it releases what it
            // still holds and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy_n(samples.begin() + std::ptrdiff_t(pos), n, buffer[0]);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // The encoder looks ahead, so one chunk may yield no block at all or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, which hands out
            // the packets below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                // Gives out a page only once enough packets have gathered or the stream ends, so
                // most packets write nothing at once.
                while (ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, std::size_t(og.header_len), file);
                    std::fwrite(og.body, 1, std::size_t(og.body_len), file);
                    eos = ogg_page_eos(&og) != 0;
                }
            }
        }
        // The end mark has been sent and the loops above have drained the encoder, so the loop
        // ends here whether or not a page carried the end flag.
        if (n == 0) {
            eos = true;
        }
    }
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, std::size_t(og.header_len), file);
        std::fwrite(og.body, 1, std::size_t(og.body_len), file);
    }
    std::fclose(file);
    // Torn down in reverse of the set-up, with vorbis_info last because the encoder state refers
    // to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

std::optional<Samples> readOgg(const std::filesystem::path& path) {
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!decoder) {
        return std::nullopt;
    }
    Samples samples;
    // Any other channel count leaves samples empty, which takes the same path as a failed decode
    // after the decoder is closed.
    if (stb_vorbis_get_info(decoder).channels == 1) {
        samples.resize(std::size_t(stb_vorbis_stream_length_in_samples(decoder)));
        std::size_t got = 0;
        while (got < samples.size()) {
            // Decodes as much as it can per call and returns the number of frames, hence the loop;
            // with one channel, frames and floats are the same count.
            const int n = stb_vorbis_get_samples_float_interleaved(decoder, 1, samples.data() + got,
                                                                   int(samples.size() - got));
            if (n <= 0) {
                break;
            }
            got += std::size_t(n);
        }
        // Decoding may stop before the announced length, and the zeros left at the end must not
        // pass for audio.
        samples.resize(got);
    }
    stb_vorbis_close(decoder);
    if (samples.empty()) {
        return std::nullopt;
    }
    return samples;
}

} // namespace synth

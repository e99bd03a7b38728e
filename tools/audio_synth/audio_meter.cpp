// Prints the loudness, true peak and clipped samples of a recording, whole and per window, for
// whoever tunes the sounds or the mix. It reads a WAV file (16-bit or 32-bit float PCM) or raw
// signed 16-bit samples, by default stereo at 44.1 kHz as SDL's disk audio driver writes them:
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw build/skylorn --autoplay --seconds 40 ...
//   build/tools/audio_meter out.raw
// Usage: audio_meter [--rate HZ] [--channels N] [--window SECONDS] FILE
#include "loudness_meter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The defaults describe raw input; a WAV file's fmt chunk replaces the rate and channels. samples
// and clipped grow together, so one index serves both.
struct Recording {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples; // interleaved, full scale at 1
    std::vector<bool> clipped;  // per sample: at the format's full scale
};

struct Options {
    int rate = 44100;
    int channels = 2;
    double window = 2.0;
    std::string file;
};

// Each byte is widened before its shift, so the top one cannot run into an int's sign bit. The
// bytes 44 AC 00 00 give 0xAC44, which is 44100, whatever the host's byte order.
std::uint32_t little32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t little16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Appends to both vectors; an odd byte at the end is dropped. The bytes 00 80 make 0x8000, which
// the cast turns into -32768 and the division into -1.0.
void addSigned16(Recording& recording, const unsigned char* data, std::size_t bytes) {
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const auto sample = std::int16_t(little16(data + i));
        recording.samples.push_back(float(sample) / 32768.0f);
        // -32767 counts as well as -32768, so audio scaled evenly to 32767 on both sides is caught
        // at its lower limit too.
        recording.clipped.push_back(sample >= 32767 || sample <= -32767);
    }
}

// Takes whole groups of four bytes and leaves out a shorter rest. Values beyond 1 are kept as they
// are and marked clipped, so the meter sees the real overshoot.
void addFloat32(Recording& recording, const unsigned char* data, std::size_t bytes) {
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        const std::uint32_t bits = little32(data + i);
        float sample = 0.0f;
        // Copying the bits keeps the float's pattern, where a cast would convert the integer's
        // value: 0x3F800000 becomes 1.0.
        std::memcpy(&sample, &bits, sizeof sample);
        recording.samples.push_back(sample);
        recording.clipped.push_back(std::abs(sample) >= 1.0f);
    }
}

// The samples of a WAV file's data chunk; nothing when it is not 16-bit or float PCM.
std::optional<Recording> readWav(const std::vector<unsigned char>& bytes, std::string& problem) {
    Recording recording;
    int format = 0;
    int bits = 0;
    // The chunks start after the 12 bytes of "RIFF", the size and "WAVE"; each has a four-byte
    // name and a four-byte size before its body.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = little32(bytes.data() + at + 4);
        const unsigned char* body = bytes.data() + at + 8;
        // A chunk that claims more than the file holds is cut to what is there, so a recording
        // that breaks off early can still be measured.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && available >= 16) {
            format = little16(body);
            recording.channels = little16(body + 2);
            recording.rate = int(little32(body + 4));
            bits = little16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The format comes from a fmt chunk already passed; when data comes first, format is
            // still 0 and the file is refused.
            if (format == 1 && bits == 16) {
                addSigned16(recording, body, available);
            } else if (format == 3 && bits == 32) {
                addFloat32(recording, body, available);
            } else {
                problem = "holds neither 16-bit nor 32-bit float PCM";
                return std::nullopt;
            }
            return recording;
        }
        // A chunk of odd size is followed by a pad byte its size leaves out: size 5 moves on by 8
        // + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    problem = "has no data chunk";
    return std::nullopt;
}

// Whenever nothing is returned, problem holds the end of a sentence that main prints after the
// file name. The rate and channels of the options count only for raw input.
std::optional<Recording> readRecording(const Options& options, std::string& problem) {
    std::ifstream in(options.file, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return readWav(bytes, problem);
    }
    Recording recording;
    recording.rate = options.rate;
    recording.channels = options.channels;
    addSigned16(recording, bytes.data(), bytes.size());
    return recording;
}

// A flag that comes last without its value fits no branch and ends in nullopt, as does a second
// file name. Text that atoi or atof cannot read becomes 0 and fails the range check below.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--rate") {
            options.rate = std::atoi(argv[++i]);
        } else if (i + 1 < argc && arg == "--channels") {
            options.channels = std::atoi(argv[++i]);
        } else if (i + 1 < argc && arg == "--window") {
            options.window = std::atof(argv[++i]);
        } else if (options.file.empty() && !arg.empty() && arg[0] != '-') {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    // A rate divisible by 10 makes a tenth of a second a whole number of frames: 44100 gives 4410,
    // while 11025 is refused.
    const bool valid = !options.file.empty() && options.rate > 0 && options.rate % 10 == 0 &&
                       (options.channels == 1 || options.channels == 2) && options.window > 0.0;
    return valid ? std::optional<Options>(options) : std::nullopt;
}

// The meter answers minus infinity when it has nothing to report, such as the loudest moment
// before a whole 400 ms block, and that is printed as "-inf" with the unit.
std::string figure(double value, const char* unit) {
    if (!std::isfinite(value)) {
        return std::string("-inf ") + unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

// Divides by the channel count, so main must have checked it first. A recording of 5 s in windows
// of 2 s prints 0 to 2, 2 to 4 and a shorter 4 to 5.
void printWindows(const Recording& recording, double seconds) {
    const auto frames = std::int64_t(recording.samples.size()) / recording.channels;
    // At least one frame, or the loop below would never advance: 0.00001 s at 44100 Hz rounds to
    // 0.
    const auto window = std::max<std::int64_t>(1, std::llround(seconds * recording.rate));
    std::printf("per %.3g s window: clipped samples, sample peak, loudest 400 ms\n", seconds);
    for (std::int64_t first = 0; first < frames; first += window) {
        const std::int64_t count = std::min(window, frames - first);
        // A new meter for each window keeps its peaks and blocks apart from its neighbours'; a
        // window under 400 ms therefore shows no loudest moment.
        sky::LoudnessMeter meter(recording.rate, recording.channels);
        meter.add(recording.samples.data() + first * recording.channels, count);
        long clipped = 0;
        // first and count are in frames, the index in samples, so a stereo frame clipped on both
        // sides adds 2.
        for (std::int64_t i = first * recording.channels; i < (first + count) * recording.channels;
             ++i) {
            clipped += recording.clipped[std::size_t(i)] ? 1 : 0;
        }
        std::printf("  %7.2f - %7.2f s: %6ld  %s  %s\n", double(first) / recording.rate,
                    double(first + count) / recording.rate, clipped,
                    figure(meter.samplePeak(), "dBFS").c_str(),
                    figure(meter.maxMomentary(), "LUFS").c_str());
    }
}

} // namespace

// Exits with 2 for a wrong command line, 1 for a file that cannot be read or measured, and 0 once
// the figures are printed.
int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: audio_meter [--rate HZ] [--channels 1|2] [--window SECONDS] FILE\n"
                     "  FILE: a WAV file, or raw signed 16-bit samples (default 44100 Hz, 2 "
                     "channels)\n");
        return 2;
    }
    std::string problem;
    const std::optional<Recording> recording = readRecording(*options, problem);
    if (!recording) {
        std::fprintf(stderr, "audio_meter: %s %s\n", options->file.c_str(), problem.c_str());
        return 1;
    }
    // parse checked only the options, and a WAV header brings its own values. This has to come
    // before the division by channels below, as a header may say 0.
    if (recording->rate <= 0 || recording->rate % 10 != 0 ||
        (recording->channels != 1 && recording->channels != 2)) {
        std::fprintf(stderr, "audio_meter: %s: only 1 or 2 channels at a rate of whole 10 Hz\n",
                     options->file.c_str());
        return 1;
    }
    // Integer division leaves out an unfinished last frame: 7 stereo samples make 3 frames. The
    // clipped count below still covers all 7.
    const auto frames = std::int64_t(recording->samples.size()) / recording->channels;
    sky::LoudnessMeter meter(recording->rate, recording->channels);
    meter.add(recording->samples.data(), frames);
    long clipped = 0;
    for (const bool at : recording->clipped) {
        clipped += at ? 1 : 0;
    }
    std::printf("%s: %d Hz, %d channel%s, %.2f s\n", options->file.c_str(), recording->rate,
                recording->channels, recording->channels == 1 ? "" : "s",
                double(frames) / recording->rate);
    std::printf("integrated loudness: %s\n", figure(meter.integrated(), "LUFS").c_str());
    std::printf("loudest 400 ms:      %s\n", figure(meter.maxMomentary(), "LUFS").c_str());
    std::printf("true peak:           %s\n", figure(meter.truePeak(), "dBTP").c_str());
    std::printf("sample peak:         %s\n", figure(meter.samplePeak(), "dBFS").c_str());
    std::printf("clipped samples:     %ld of %zu\n", clipped, recording->samples.size());
    printWindows(*recording, options->window);
    return 0;
}

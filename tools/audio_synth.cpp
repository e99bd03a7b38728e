// Makes every sound and music track of the game from oscillators, noise and envelopes, and
// writes them as Ogg Vorbis into assets/audio/. Deterministic: the same build writes the
// same files. Usage: audio_synth OUTPUT_DIR
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Samples per second for synthesis and encoding alike. Every buffer size, phase step and filter
// coefficient derives from it, so half a second is 16000 samples.
constexpr int kRate = 32000;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// The fixed seed gives the same sequence in each run, which the repeatable output depends on.
struct Noise {
    std::mt19937 engine{12345};
    std::uniform_real_distribution<float> dist{-1.0f, 1.0f};
    float operator()() { return dist(engine); }
};

// One generator serves all sounds, so the noise in a sound depends on how many values were drawn
// before it. Changing the length or order of noisy sounds alters the ones made later.
Noise g_noise;

Samples silence(double seconds) {
    return Samples(std::size_t(seconds * kRate), 0.0f);
}

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// and 57 gives 220.
double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Attack-decay-sustain-release envelope over a sound of `length` seconds.
float envelope(double t, double length, double attack, double decay, float sustain,
               double release) {
    // The stages are tested in order of time. A 0.12 s note with attack 0.003, decay 0.024,
    // sustain 0.8 and release 0.08 peaks at 3 ms, settles at 0.8 by 27 ms, holds until 40 ms,
    // passes 0.4 at 80 ms and ends at zero.
    if (t < attack) {
        return float(t / attack);
    }
    if (t < attack + decay) {
        return float(1.0 - (1.0 - sustain) * (t - attack) / decay);
    }
    if (t < length - release) {
        return sustain;
    }
    // The lower bound keeps a time past the end at zero; otherwise the line would go negative and
    // flip the wave.
    return float(std::max(0.0, sustain * (length - t) / release));
}

enum class Wave { Sine, Square, Saw, Triangle };

float oscillator(Wave wave, double phase) {
    // Phase counts whole cycles, not radians, and only the fraction matters, so callers can let it
    // grow or multiply it freely.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return float(std::sin(2.0 * kPi * p));
    case Wave::Square:
        return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Saw:
        return float(2.0 * p - 1.0) * 0.7f;
    case Wave::Triangle:
        // Starts at 1, reaches -1 in mid-cycle and returns. The attack from zero in the callers'
        // envelopes hides the jump at the start.
        return float(4.0 * std::abs(p - 0.5) - 1.0);
    }
    // Reached only by a value outside the four enumerators.
    return 0.0f;
}

// A tone whose pitch slides from `fromHz` to `toHz` (exponentially) over its length.
Samples sweep(Wave wave, double fromHz, double toHz, double length, double attack, double release,
              float sustain = 0.8f) {
    Samples out(std::size_t(length * kRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Equal times give equal pitch ratios: a slide from 880 to 220 Hz passes 440 halfway, not
        // 550. Both ends must be above zero, and equal ends give a steady tone.
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        // The phase is summed step by step because the pitch moves. Multiplying the current pitch
        // by the time would reapply each change to the whole past and bend the slide.
        phase += hz / kRate;
        out[i] =
            oscillator(wave, phase) * envelope(t, length, attack, length * 0.2, sustain, release);
    }
    return out;
}

// Noise through a one-pole low-pass whose cut-off slides, with a decaying envelope.
Samples noiseBurst(double length, double fromCut, double toCut, double decayPower) {
    Samples out(std::size_t(length * kRate));
    float state = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double cut = fromCut + (toCut - fromCut) * t / length;
        // Turns the cut-off into the share of the gap to the new noise value that is closed per
        // sample. At 32000 Hz, 2600 Hz gives about 0.40 and 180 Hz about 0.035, so the sound grows
        // duller as the cut-off falls.
        const float a = float(1.0 - std::exp(-2.0 * kPi * cut / kRate));
        state += a * (g_noise() - state);
        // The fade scales only the output, so the filter state keeps its level. A higher power
        // dies away faster: halfway through, 2 leaves 0.25 and 3 leaves 0.125.
        out[i] = state * float(std::pow(1.0 - t / length, decayPower));
    }
    return out;
}

// Adds a sound to another from a given second onwards and lengthens the target as needed, so an
// empty buffer is a valid start and gaps stay silent. Sums may exceed 1 here; normalize brings
// them back afterwards.
void mixInto(Samples& dst, const Samples& src, double at, float gain) {
    const std::size_t offset = std::size_t(at * kRate);
    if (dst.size() < offset + src.size()) {
        dst.resize(offset + src.size(), 0.0f);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[offset + i] += src[i] * gain;
    }
}

void normalize(Samples& s, float peak) {
    // The small floor keeps the division defined when every sample is zero.
    float max = 1e-6f;
    for (float v : s) {
        max = std::max(max, std::abs(v));
    }
    for (float& v : s) {
        // Scales so that the loudest sample lands exactly on the peak, and bends the rest upwards:
        // a sample at half the maximum comes out at about 0.64 of the peak. A second call would
        // bend them further, so it belongs at the end of a mix.
        v = std::tanh(v / max * 1.2f) / std::tanh(1.2f) * peak;
    }
}

// ---- sound effects ----

Samples robotExplosion() {
    // This layer lasts longest and sets the length; the sine thump and the short bright burst both
    // end within its 1.1 s.
    Samples s = noiseBurst(1.1, 2600, 180, 1.6);
    mixInto(s, sweep(Wave::Sine, 120, 38, 0.9, 0.002, 0.5), 0.0, 1.2f);
    mixInto(s, noiseBurst(0.5, 5000, 800, 3.0), 0.05, 0.5f);
    normalize(s, 0.9f);
    return s;
}

Samples coreExpiry() {
    Samples s = sweep(Wave::Triangle, 880, 220, 0.45, 0.005, 0.3);
    mixInto(s, noiseBurst(0.3, 3000, 500, 2.0), 0.0, 0.3f);
    normalize(s, 0.7f);
    return s;
}

Samples corePickup() {
    Samples s;
    // A root, the fifth above it and the octave. The notes start 55 ms apart but last 120 ms, so
    // they overlap.
    const int notes[] = {76, 83, 88};
    for (int i = 0; i < 3; ++i) {
        mixInto(s,
                sweep(Wave::Square, noteHz(notes[i]), noteHz(notes[i]) * 1.01, 0.12, 0.003, 0.08),
                i * 0.055, 0.8f);
    }
    normalize(s, 0.75f);
    return s;
}

Samples shieldHit() {
    Samples s = sweep(Wave::Saw, 500, 90, 0.35, 0.002, 0.25);
    mixInto(s, noiseBurst(0.25, 6000, 1200, 2.5), 0.0, 0.6f);
    normalize(s, 0.85f);
    return s;
}

Samples shieldGain() {
    Samples s;
    // A major chord climbing to its octave. The last note starts at 0.21 s and ends at 0.56 s,
    // just after the rising sine below.
    const int notes[] = {64, 68, 71, 76};
    for (int i = 0; i < 4; ++i) {
        mixInto(s, sweep(Wave::Triangle, noteHz(notes[i]), noteHz(notes[i]), 0.35, 0.01, 0.25),
                i * 0.07, 0.7f);
    }
    mixInto(s, sweep(Wave::Sine, 300, 1200, 0.5, 0.05, 0.3), 0.0, 0.3f);
    normalize(s, 0.75f);
    return s;
}

Samples abduction() {
    Samples s(std::size_t(3.0 * kRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Climbs from 220 to 820 Hz over three seconds, with a vibrato of 40 Hz either way, seven
        // times a second.
        const double hz = 220.0 + 600.0 * t / 3.0 + 40.0 * std::sin(2.0 * kPi * 7.0 * t);
        phase += hz / kRate;
        // The triangle runs on the same phase times 1.5, which keeps it a fifth above the sine
        // through the climb and the vibrato.
        s[i] =
            oscillator(Wave::Sine, phase) * 0.6f + oscillator(Wave::Triangle, phase * 1.5) * 0.3f;
        s[i] *= envelope(t, 3.0, 0.3, 0.5, 0.8f, 0.8);
    }
    normalize(s, 0.7f);
    return s;
}

Samples chickPeep() {
    Samples s = sweep(Wave::Sine, 2400, 3400, 0.08, 0.005, 0.04);
    // The second peep starts at 0.11 s, after the first has ended at 0.08 s, so the two are heard
    // apart.
    mixInto(s, sweep(Wave::Sine, 2600, 3600, 0.07, 0.005, 0.04), 0.11, 0.8f);
    normalize(s, 0.5f);
    return s;
}

Samples shoot01() {
    Samples s = sweep(Wave::Square, 1400, 300, 0.16, 0.001, 0.1);
    mixInto(s, noiseBurst(0.08, 7000, 2000, 2.0), 0.0, 0.3f);
    normalize(s, 0.6f);
    return s;
}

Samples shoot02() {
    Samples s = sweep(Wave::Saw, 300, 900, 0.3, 0.005, 0.15);
    mixInto(s, sweep(Wave::Sine, 150, 450, 0.3, 0.005, 0.15), 0.0, 0.6f);
    normalize(s, 0.6f);
    return s;
}

Samples groundImpact() {
    Samples s = sweep(Wave::Sine, 90, 40, 0.4, 0.001, 0.3);
    mixInto(s, noiseBurst(0.3, 1500, 200, 2.0), 0.0, 0.7f);
    normalize(s, 0.85f);
    return s;
}

// A looping rocket roar: filtered noise with a slow wobble, no fade at the ends.
Samples rocket(double wobbleHz, double cut) {
    // Two seconds hold a whole number of wobbles for both callers, 6 at 3 Hz and 9 at 4.5 Hz, so
    // the cut-off is at the same point when the loop restarts. Another length or wobble rate
    // should keep that.
    Samples s(std::size_t(2.0 * kRate));
    float state = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The cut-off swings by 30 percent either way, from 630 to 1170 Hz for a cut of 900.
        const double c = cut * (1.0 + 0.3 * std::sin(2.0 * kPi * wobbleHz * t));
        const float a = float(1.0 - std::exp(-2.0 * kPi * c / kRate));
        state += a * (g_noise() - state);
        s[i] = state;
    }
    normalize(s, 0.6f);
    return s;
}

Samples hitImpact(double pitch) {
    Samples s = sweep(Wave::Square, pitch, pitch * 0.4, 0.18, 0.001, 0.12);
    mixInto(s, noiseBurst(0.15, 8000, 3000, 3.0), 0.0, 0.8f);
    normalize(s, 0.75f);
    return s;
}

Samples menuSelect() {
    Samples s = sweep(Wave::Triangle, noteHz(81), noteHz(81), 0.06, 0.002, 0.04);
    mixInto(s, sweep(Wave::Triangle, noteHz(88), noteHz(88), 0.08, 0.002, 0.05), 0.045, 0.8f);
    normalize(s, 0.55f);
    return s;
}

Samples unlockYay() {
    Samples s;
    const int notes[] = {72, 76, 79, 84, 79, 84};
    // Start times in seconds, one per note; the loop reads both arrays by the same index, so they
    // must stay equally long.
    const double at[] = {0.0, 0.1, 0.2, 0.3, 0.45, 0.55};
    for (int i = 0; i < 6; ++i) {
        // The last note rings for 0.7 s. Its release is a share of its length, so it fades over
        // 0.42 s where the short ones take about 0.1 s.
        const double len = i == 5 ? 0.7 : 0.16;
        mixInto(s, sweep(Wave::Square, noteHz(notes[i]), noteHz(notes[i]), len, 0.005, len * 0.6),
                at[i], 0.6f);
        mixInto(s,
                sweep(Wave::Triangle, noteHz(notes[i] - 12), noteHz(notes[i] - 12), len, 0.005,
                      len * 0.6),
                at[i], 0.5f);
    }
    normalize(s, 0.75f);
    return s;
}

// ---- music: a small step sequencer ----

struct Song {
    double bpm;
    std::vector<int> chordRoots;              // one per bar, MIDI
    std::vector<std::array<int, 8>> leadBars; // offsets from the root per eighth, -99 rests
    Wave leadWave;
    bool fourOnTheFloor;
};

Samples kick() {
    Samples s = sweep(Wave::Sine, 150, 45, 0.25, 0.001, 0.15);
    normalize(s, 1.0f);
    return s;
}

Samples snare() {
    return noiseBurst(0.18, 4500, 1500, 2.0);
}
Samples hat() {
    return noiseBurst(0.05, 9000, 7000, 3.0);
}

// One pass through the song's chords; an arrangement of passes keeps a long track varied.
struct Section {
    // Semitones added to the chord root, which moves bass, lead and pad together.
    int transpose = 0;
    bool lead = true;
    bool drums = true;
};

std::vector<Section> plainRepeats(int repeats) {
    return std::vector<Section>(std::size_t(repeats), Section{});
}

// Walks the bars in order and mixes drums, bass, lead and pad straight into one buffer allocated
// at full length. Levels are set relative to each other by the gains and brought to the final peak
// once at the end.
Samples renderSong(const Song& song, const std::vector<Section>& sections) {
    const double beat = 60.0 / song.bpm;
    const double bar = beat * 4.0;
    const std::size_t bars = song.chordRoots.size() * sections.size();
    Samples out = silence(double(bars) * bar);
    // Each drum is made once and reused, so all its hits are identical and the shared noise does
    // not advance with the number of bars.
    const Samples k = kick();
    const Samples sn = snare();
    const Samples h = hat();
    for (std::size_t b = 0; b < bars; ++b) {
        // The quotient picks the pass and the remainder the chord. With eight chords, bar 20 is
        // chord 4 of section 2.
        const Section& section = sections[b / song.chordRoots.size()];
        const int root = song.chordRoots[b % song.chordRoots.size()] + section.transpose;
        const double t0 = double(b) * bar;
        for (int q = 0; section.drums && q < 4; ++q) {
            // Without fourOnTheFloor the kick falls on beats 0 and 2 only, leaving 1 and 3 to the
            // snare.
            if (song.fourOnTheFloor || q % 2 == 0) {
                mixInto(out, k, t0 + q * beat, 0.9f);
            }
            if (q % 2 == 1) {
                mixInto(out, sn, t0 + q * beat, 0.35f);
            }
        }
        for (int e = 0; e < 8; ++e) {
            if (section.drums) {
                mixInto(out, h, t0 + e * beat / 2.0, e % 2 ? 0.12f : 0.2f);
            }
            // Two octaves below the chord root, with the last eighth of each half bar a fifth
            // higher: root 57 plays 33, 33, 33, 40 and repeats.
            const int bassNote = root - 24 + (e % 4 == 3 ? 7 : 0);
            // The note fills only 0.9 of its eighth, so a short gap separates repeated notes.
            mixInto(out,
                    sweep(Wave::Saw, noteHz(bassNote), noteHz(bassNote), beat / 2.0 * 0.9, 0.004,
                          0.05, 0.7f),
                    t0 + e * beat / 2.0, 0.35f);
            // The lead wraps by its own bar count, so a song may have fewer or more lead bars than
            // chords. The rest value has to be caught before it is used as an offset.
            const int offset = song.leadBars[b % song.leadBars.size()][std::size_t(e)];
            if (section.lead && offset != -99) {
                const double hz = noteHz(root + offset);
                mixInto(out, sweep(song.leadWave, hz, hz, beat / 2.0 * 0.95, 0.01, 0.08, 0.6f),
                        t0 + e * beat / 2.0, 0.25f);
            }
        }
        // A soft pad on the chord keeps the loop from sounding thin.
        for (int interval : {0, 4, 7}) {
            // Offsets 0, 4 and 7 build a major chord an octave below the root, whatever the root
            // is. Each pad lasts one bar and fades at both ends, which softens the chord changes.
            const double hz = noteHz(root - 12 + interval);
            mixInto(out, sweep(Wave::Triangle, hz, hz, bar, 0.2, 0.3, 0.8f), t0, 0.07f);
        }
    }
    normalize(out, 0.8f);
    return out;
}

Samples titleMusic() {
    Song song{100.0,
              {60, 57, 53, 55},
              {{0, -99, 7, -99, 12, 11, 7, -99},
               {4, -99, 7, 12, -99, 7, 4, -99},
               {0, 4, 7, -99, 9, -99, 7, 5},
               {7, -99, 11, -99, 14, 12, 11, -99}},
              Wave::Triangle,
              false};
    // Four chords in four passes make 16 bars of 2.4 s, or 38.4 s.
    return renderSong(song, plainRepeats(4));
}

Samples arenaMusic() {
    Song song{132.0,
              {57, 57, 53, 55, 57, 57, 60, 55},
              {{0, 3, 7, 12, 7, 3, 0, -99},
               {0, -99, 12, 10, 7, -99, 3, 5},
               {0, 4, 7, 12, 7, 4, 0, 4},
               {7, -99, 7, 5, 7, 10, 12, -99},
               {12, 10, 7, 3, 0, 3, 7, 10},
               {0, -99, 0, 3, -99, 7, 10, 12},
               {0, 4, 7, 4, 12, 7, 4, 7},
               {7, 11, 14, 11, 7, -99, 5, 7}},
              Wave::Square,
              true};
    // Rounds restart the music at positions up to about two and a half minutes in, so the
    // track runs past three minutes rather than looping a short phrase.
    const Section intro{0, false, true};
    const Section main{};
    // Five semitones up, a fourth above the main passes.
    const Section lifted{5, true, true};
    const Section breakdown{0, true, false};
    const Section high{2, true, true};
    // Fourteen passes of eight bars at about 1.82 s each come to roughly 204 s. Removing more than
    // one pass would bring the track below three minutes.
    return renderSong(song, {intro, main, main, lifted, main, breakdown, main, lifted, high, high,
                             main, breakdown, main, lifted});
}

// ---- Ogg Vorbis output ----

bool writeOgg(const std::filesystem::path& path, const Samples& samples, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at the synthesis rate, with variable bit rate steered by quality. The settings
    // must be accepted before the analysis state can be built from them.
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
    // Vorbis requires these three packets first and in this order: identification, comment, then
    // the codebooks that a decoder needs for any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing forces the headers out even though they do not fill a page, so the audio begins on
    // a page of its own, as the format demands.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, std::size_t(og.header_len), file);
        std::fwrite(og.body, 1, std::size_t(og.body_len), file);
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // Full chunks until the last, which takes what is left; then zero, which marks the end of
        // the samples. An empty sound starts at zero right away.
        const std::size_t n = std::min(kChunk, samples.size() - pos);
        if (n == 0) {
            // A count of zero tells the encoder that no more input follows, so it can finish the
            // last blocks and mark the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The buffer belongs to the encoder and is requested anew for each chunk, with the
            // number of samples written reported afterwards.
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy_n(samples.begin() + std::ptrdiff_t(pos), n, buffer[0]);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // A chunk may yield no block or several, so the encoder is drained before more input is
        // given.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                // Unlike a flush, this hands over a page only once enough data has gathered, which
                // keeps the page overhead low.
                while (ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, std::size_t(og.header_len), file);
                    std::fwrite(og.body, 1, std::size_t(og.body_len), file);
                    eos = ogg_page_eos(&og) != 0;
                }
            }
        }
        // After the end has been signalled there is nothing more to feed, so the loop ends here
        // even if no page carried the end mark.
        if (n == 0) {
            eos = true;
        }
    }
    // Writes out whatever packets are still waiting in a page that never filled.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, std::size_t(og.header_len), file);
        std::fwrite(og.body, 1, std::size_t(og.body_len), file);
    }
    std::fclose(file);
    // Torn down in reverse order of setup, with the info last because the analysis state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

// Holds the recipe and not the samples, so a sound is made only when its turn comes.
struct Track {
    const char* file;
    std::function<Samples()> make;
    float quality;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // The order is part of the result: the tracks draw from the shared noise one after another, so
    // a noisy sound inserted here changes the files of the noisy ones below it.
    const std::vector<Track> tracks = {
        {"robotExplosion.ogg", robotExplosion, 0.3f},
        {"coreExpiry.ogg", coreExpiry, 0.3f},
        {"corePickup.ogg", corePickup, 0.3f},
        {"shieldHit.ogg", shieldHit, 0.3f},
        {"shieldGain.ogg", shieldGain, 0.3f},
        {"abductFx.ogg", abduction, 0.3f},
        {"chickPeep.ogg", chickPeep, 0.3f},
        {"shoot01Fx.ogg", shoot01, 0.3f},
        {"shoot02Fx.ogg", shoot02, 0.3f},
        {"groundImpact.ogg", groundImpact, 0.3f},
        {"rocket01.ogg", [] { return rocket(3.0, 900.0); }, 0.2f},
        {"rocket02.ogg", [] { return rocket(4.5, 1300.0); }, 0.2f},
        {"hitImpact01.ogg", [] { return hitImpact(900.0); }, 0.3f},
        {"hitImpact02.ogg", [] { return hitImpact(650.0); }, 0.3f},
        {"menuSelectFx.ogg", menuSelect, 0.3f},
        {"unlockYayFx02.ogg", unlockYay, 0.3f},
        {"music_title.ogg", titleMusic, 0.2f},
        {"music_arena01.ogg", arenaMusic, 0.2f},
    };
    for (const Track& track : tracks) {
        // Each track is made and encoded before the next, so only one finished buffer is held at a
        // time. The first failure ends the run with 1, leaving the files already written in place;
        // wrong usage returns 2.
        if (!writeOgg(dir / track.file, track.make(), track.quality)) {
            return 1;
        }
        std::printf("audio_synth: wrote %s\n", (dir / track.file).c_str());
    }
    return 0;
}

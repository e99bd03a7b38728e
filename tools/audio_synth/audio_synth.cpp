// Makes every sound and music track of the game from oscillators, noise and envelopes, masters
// each to the loudness its role in the game asks for (README.md beside this file), and writes
// them as Ogg Vorbis into assets/audio/; each written file is decoded again and measured, and
// the run fails when one misses its target. Deterministic: the same build writes the same
// files. Usage: audio_synth OUTPUT_DIR
#include "mastering.h"
#include "music.h"
#include "ogg_file.h"
#include "sound_effects.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using synth::LoudnessTarget;
using synth::Measure;
using synth::Samples;

// The roles: the music; the loops under everything (the rockets' roar, the chicks' peeping);
// the frequent sounds of the fight; the events a player must notice. The game's own volume
// factors then place each sound in the mix.
constexpr LoudnessTarget kMusic{-20.0, Measure::Integrated};
constexpr LoudnessTarget kBed{-27.0, Measure::Loop};
constexpr LoudnessTarget kAction{-23.0, Measure::LoudestMoment};
constexpr LoudnessTarget kEvent{-17.0, Measure::LoudestMoment};

constexpr double kRocketLoop = 2.0; // seconds
// Four-times oversampling meters read peaks between the samples a few tenths of a dB apart
// (ffmpeg's and ours), so the files keep that far under the ceiling by ours.
constexpr double kMeterMargin = 0.3;
constexpr double kEncoderMargin = 0.5; // dB the encoder may add to the peaks
constexpr int kAttempts = 4;

struct Track {
    const char* file;
    std::function<Samples()> make;
    LoudnessTarget target;
    float quality;
    double loopSeconds = 0.0;
};

const char* measureName(Measure measure) {
    switch (measure) {
    case Measure::Integrated:
        return "integrated";
    case Measure::Loop:
        return "integrated, looping";
    case Measure::LoudestMoment:
        return "loudest 400 ms";
    }
    return "";
}

// Masters, writes, reads back and measures, aiming again by what the encoder changed.
bool writeTrack(const std::filesystem::path& path, const Track& track) {
    Samples clean = track.make();
    synth::cleanUp(clean, track.loopSeconds);
    LoudnessTarget aim = track.target;
    const double peakLimit = synth::kTruePeakCeiling - kMeterMargin;
    double ceiling = peakLimit - kEncoderMargin;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Samples mastered = clean;
        std::string problem;
        if (!synth::master(mastered, aim, ceiling, problem)) {
            std::fprintf(stderr, "audio_synth: %s: %s\n", track.file, problem.c_str());
            return false;
        }
        if (!synth::writeOgg(path, mastered, track.quality)) {
            return false;
        }
        const auto written = synth::readOgg(path);
        if (!written) {
            std::fprintf(stderr, "audio_synth: cannot read back %s\n", path.c_str());
            return false;
        }
        const synth::Measured got = synth::measure(*written, track.target.measure);
        const double miss = track.target.lufs - got.loudness;
        const double over = got.truePeak - peakLimit;
        if (std::abs(miss) <= synth::kLoudnessTolerance && over <= 0.0) {
            std::printf("audio_synth: wrote %s: %.1f LUFS (%s), true peak %.1f dBTP\n",
                        path.c_str(), got.loudness, measureName(track.target.measure),
                        got.truePeak);
            return true;
        }
        aim.lufs += miss;
        ceiling -= std::max(0.0, over) + 0.2;
    }
    std::fprintf(stderr, "audio_synth: %s misses %.1f LUFS or %.1f dBTP after encoding\n",
                 track.file, track.target.lufs, synth::kTruePeakCeiling);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::vector<Track> tracks = {
        {"robotExplosion.ogg", synth::robotExplosion, kEvent, 0.5f},
        {"coreExpiry.ogg", synth::coreExpiry, kAction, 0.5f},
        {"corePickup.ogg", synth::corePickup, kEvent, 0.5f},
        {"shieldHit.ogg", synth::shieldHit, kEvent, 0.5f},
        {"shieldGain.ogg", synth::shieldGain, kEvent, 0.5f},
        {"abductFx.ogg", synth::abduction, kAction, 0.5f},
        {"chickPeep.ogg", synth::chickPeep, kBed, 0.5f},
        {"shoot01Fx.ogg", synth::shoot01, kAction, 0.5f},
        {"shoot02Fx.ogg", synth::shoot02, kAction, 0.5f},
        {"groundImpact.ogg", synth::groundImpact, kAction, 0.5f},
        {"rocket01.ogg", [] { return synth::rocket(3.0, 900.0, 111, kRocketLoop); }, kBed, 0.3f,
         kRocketLoop},
        {"rocket02.ogg", [] { return synth::rocket(4.5, 1300.0, 112, kRocketLoop); }, kBed, 0.3f,
         kRocketLoop},
        {"hitImpact01.ogg", [] { return synth::hitImpact(900.0, 113); }, kAction, 0.5f},
        {"hitImpact02.ogg", [] { return synth::hitImpact(650.0, 114); }, kAction, 0.5f},
        {"menuSelectFx.ogg", synth::menuSelect, kEvent, 0.5f},
        {"menuRefusedFx.ogg", synth::menuRefused, kEvent, 0.5f},
        {"unlockYayFx02.ogg", synth::unlockYay, kEvent, 0.5f},
        {"music_title.ogg", synth::titleMusic, kMusic, 0.3f},
        {"music_arena01.ogg", synth::arenaMusic, kMusic, 0.3f},
    };
    for (const Track& track : tracks) {
        if (!writeTrack(dir / track.file, track)) {
            return 1;
        }
    }
    return 0;
}

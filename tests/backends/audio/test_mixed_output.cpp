// The game's sound as a device gets it: a real round and the main menu played headless with our
// mixer in place of the recording twins, rendered into memory a frame's worth at a time, as the
// audio thread would ask for it, brought to 16 bits and measured.
#include "audio/audio_mixer.h"
#include "audio/mixer_audio_device.h"
#include "audio/mixer_music_player.h"
#include "audio/mixer_sound_pool.h"

#include "app/autopilot.h"
#include "engine/scene/world.h"
#include "loudness_meter.h"
#include "platform/platform.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerStep = kRate / 60;

// The loudness the mix keeps (tools/audio_synth/README.md): the music alone as it was
// mastered, a busy round a little above it, and no peak near full scale.
constexpr double kMusicLufs = -20.0;
constexpr double kMusicTolerance = 1.0;
constexpr double kRoundLowestLufs = -21.0;
constexpr double kRoundHighestLufs = -15.0;
constexpr double kHighestTruePeak = -0.5; // dBTP: the bus holds samples at -1 dBFS

// Everything the mixer hands the device, as SDL's glue converts it.
class DeviceRecording {
public:
    // The headless twins, with the mixer's players for sound.
    sky::Platform platform() const {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        platform.audio = std::make_unique<sky::MixerAudioDevice>(m_mixer);
        platform.music = std::make_unique<sky::MixerMusicPlayer>(m_mixer);
        platform.soundPool = std::make_unique<sky::MixerSoundPool>(m_mixer);
        return platform;
    }

    // One frame's worth of the game's 60 a second.
    void renderStep() {
        m_mix.resize(2 * kFramesPerStep);
        m_mixer->render(m_mix.data(), kFramesPerStep);
        for (const float s : m_mix) {
            m_samples.push_back(std::int16_t(std::lrint(s * 32767.0f)));
        }
    }

    double seconds() const { return double(m_samples.size()) / (2.0 * kRate); }

    // Samples at full scale: what a player hears as a crack.
    long clippedSamples() const {
        return long(std::count_if(m_samples.begin(), m_samples.end(),
                                  [](std::int16_t s) { return s >= 32767 || s <= -32767; }));
    }

    sky::LoudnessMeter measureFrom(double seconds) const {
        sky::LoudnessMeter meter(kRate, 2);
        std::vector<float> stereo;
        for (auto i = std::size_t(seconds * kRate) * 2; i < m_samples.size(); ++i) {
            stereo.push_back(float(m_samples[i]) / 32768.0f);
        }
        meter.add(stereo.data(), std::int64_t(stereo.size() / 2));
        return meter;
    }

private:
    std::shared_ptr<sky::AudioMixer> m_mixer = std::make_shared<sky::AudioMixer>(kRate);
    std::vector<float> m_mix;
    std::vector<std::int16_t> m_samples;
};

std::string figures(const sky::LoudnessMeter& meter) {
    return "integrated " + std::to_string(meter.integrated()) + " LUFS, loudest 400 ms " +
           std::to_string(meter.maxMomentary()) + " LUFS, true peak " +
           std::to_string(meter.truePeak()) + " dBTP";
}

// The camera's introduction (nine seconds) and the start delay before the first robots.
constexpr double kRoundStarts = 11.0;
constexpr double kRoundSeconds = 40.0;

TEST(MixedOutput, ABusyRoundOnStageOneNeverClipsAndKeepsItsLoudness) {
    DeviceRecording recording;
    skytest::StageBase round({}, skylorn::kStageBaseScene, recording.platform());
    recording.renderStep(); // the fixture's first step
    skylorn::AutoPilot pilot;
    int mostRobots = 0;
    while (recording.seconds() < kRoundSeconds) {
        pilot.steer(round.world, *round.world.platform().input);
        round.step();
        recording.renderStep();
        mostRobots = std::max(mostRobots, round.activeRobots());
    }
    EXPECT_GE(mostRobots, 4) << "a busy round";
    EXPECT_EQ(recording.clippedSamples(), 0);
    const sky::LoudnessMeter whole = recording.measureFrom(0.0);
    const sky::LoudnessMeter fight = recording.measureFrom(kRoundStarts);
    SCOPED_TRACE("whole: " + figures(whole) + "; the fight: " + figures(fight));
    EXPECT_GE(fight.integrated(), kRoundLowestLufs);
    EXPECT_LE(fight.integrated(), kRoundHighestLufs);
    EXPECT_LE(whole.truePeak(), kHighestTruePeak);
}

TEST(MixedOutput, TheMainMenusMusicComesOutAtItsLoudness) {
    skylorn::ResetGameState();
    DeviceRecording recording;
    {
        sky::World world(recording.platform());
        world.addScene(std::string(skylorn::kStageBaseScene), [](sky::World&) {});
        world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
        world.loadSceneNow(skylorn::kMainMenuScene);
        while (recording.seconds() < 30.0) {
            world.step(skytest::StageBase::kFrame);
            recording.renderStep();
        }
        EXPECT_EQ(skylorn::DataHolder::op_Settings[3], 10) << "at full music volume";
    }
    skylorn::ResetGameState();
    EXPECT_EQ(recording.clippedSamples(), 0);
    const sky::LoudnessMeter music = recording.measureFrom(0.0);
    SCOPED_TRACE(figures(music));
    EXPECT_NEAR(music.integrated(), kMusicLufs, kMusicTolerance);
    EXPECT_LE(music.truePeak(), kHighestTruePeak);
}

} // namespace

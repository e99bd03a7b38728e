// What the audio thread spends on one 1024-frame block (23 ms of sound at 44.1 kHz): the
// arena's busiest moment, every emitter voice and the pool's stream sounding over the music,
// which is decoded and resampled as it plays.
#include "audio/audio_mixer.h"
#include "audio/mixer_audio_device.h"
#include "audio/mixer_music_player.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::filesystem::path audioFile(const char* name) {
    return sky::resolveAssetDir({}) / "audio" / name;
}

void BM_MixBlock(benchmark::State& state) {
    const int voices = int(state.range(0));
    auto mixer = std::make_shared<sky::AudioMixer>(44100);
    sky::MixerAudioDevice audio(mixer);
    sky::MixerMusicPlayer music(mixer);
    const int track = music.load(audioFile("music_arena01.ogg"));
    music.setLooping(track, true);
    music.play(track);
    const int clip = audio.loadClip(audioFile("rocket01.ogg"));
    for (int i = 0; i < voices; ++i) {
        audio.play(clip, 0.05f, true);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        mixer->render(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(8)->Arg(sky::AudioMixer::kEmitterVoices);

} // namespace

BENCHMARK_MAIN();

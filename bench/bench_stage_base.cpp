#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/platform.h"
#include "platform/render/draw_list.h"
#include "player/Character_Life.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include "core/heap_allocations.h"
#include "pool_load.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::array<int, 6> kRobotTypes{1, 2, 3, 4, 5, 1};
using skybench::ActiveIn;
using skybench::Load;

// Where the robots of a load drop back: a column of each type, a next column beside it past
// seven of them.
skybench::RobotSlots SlotsFor(int robots) {
    std::vector<skybench::RobotSlots::Slot> slots;
    std::array<int, 6> ofType{};
    for (int i = 0; i < robots; ++i) {
        const int type = kRobotTypes[std::size_t(i) % kRobotTypes.size()];
        const int row = ofType[std::size_t(type)]++;
        slots.push_back({type,
                         {20.0f + 4.0f * float(type) + 1.5f * float(row / 7), 0.5f,
                          12.0f + 3.0f * float(row % 7)}});
    }
    return skybench::RobotSlots(std::move(slots));
}

// The real arena scene of stage 1 at its busiest, in a minute of play: the robots walking,
// turning and firing, the shots, the cores, the effects, the camera following, the display
// (at the peak, the six robots of a full arena, 200 shots and 30 cores). The character cannot
// be caught, so the round never ends; what a frame uses up (a destroyed robot, a shot that
// met something, a core picked up) comes back before the next.
struct PeakStage {
    sky::World world{[] {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        platform.audio = std::make_unique<sky::RecordingAudioDevice>(false);
        return platform;
    }()};
    ObjPool* pool = nullptr;
    Load load;
    skybench::RobotSlots slots;
    std::size_t renewed = 0; // robots, shots and cores brought back

    explicit PeakStage(const Load& held) : load(held), slots(SlotsFor(held.robots)) {
        DataHolder::GameStage(0);
        DataHolder::op_Options = {3, 1, 0}; // the magnet, so every core moves
        skylorn::BuildStageBaseScene(world, skylorn::ArenaClips(world));
        pool = &world.object("Game_Manager").component<ObjPool>();
        world.advance(9.5f, kFrame); // past the introduction
        DataHolder::player01->component<skylorn::Character_Life>().setEnabled(false);
        topUp(0);
        world.advance(5.0f, kFrame); // the pools grow to the peak
    }

    ~PeakStage() { DataHolder::player01 = nullptr; }

    void topUp(int n) {
        renewed += slots.Keep(*pool);
        for (std::size_t i = ActiveIn(pool->l_shoot01); i < load.straight(); ++i) {
            ++renewed;
            const float along = 17.0f + float((n * 7 + int(i) * 13) % 26);
            pool->ActivateShootBall01({along, 1.0f, 9.5f},
                                      {0.0f, float(i * 37 % 120) - 60.0f, 0.0f}, 1 + int(i) % 5,
                                      100 + int(i) % 6);
        }
        // Rows of 20 along the far wall, each further row 1.5 m nearer.
        for (std::size_t i = ActiveIn(pool->l_shoot02); i < load.homing(); ++i) {
            ++renewed;
            pool->ActivateShootBall02({18.0f + float(i % 20), 1.0f, 32.0f - 1.5f * float(i / 20)},
                                      {0.0f, 180.0f, 0.0f}, 5, 105);
        }
        // Three rows of ten, each further 30 a little aside.
        for (std::size_t i = ActiveIn(pool->l_coreBall); i < std::size_t(load.cores); ++i) {
            ++renewed;
            const std::size_t layer = i / 30;
            pool->ActivateCoreBall({18.0f + float(i % 10) * 2.5f + 1.25f * float(layer % 2), 0.5f,
                                    12.0f + float(i / 10 % 3) * 8.0f + 1.5f * float(layer / 2)});
        }
    }
};

// A measured frame, apart so that a profile counts these frames alone: callgrind's
// instructions inclusive of it over its calls are the instructions of a frame.
[[gnu::noinline]] void MeasuredStep(sky::World& world) {
    world.step(kFrame);
}

void BM_StageBasePeakFrame(benchmark::State& state) {
    sky::Random::seed(1); // the same frames in every run, so that runs compare
    PeakStage arena(Load::Of(state));
    int n = 0;
    // Long enough for every pool, routine frame and cache to reach its size.
    for (; n < 60 * 60; ++n) {
        arena.topUp(n);
        arena.world.step(kFrame);
    }
    arena.topUp(++n);
    const Load held = skybench::Held(*arena.pool);
    if (!skybench::Holds(state, held)) {
        return;
    }
    const std::size_t allocationsBefore = sky::heapAllocations();
    arena.renewed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arena.topUp(n++);
        state.ResumeTiming();
        MeasuredStep(arena.world);
    }
    // The top-up between frames is counted too: taking from a pool should need nothing.
    state.counters["allocs/frame"] =
        double(sky::heapAllocations() - allocationsBefore) / double(state.iterations());
    skybench::CountLoad(state, held, arena.renewed);
    // What a GL device draws of this frame, shadows and chicks included: a call per opaque
    // batch, per shadow pass's mark and per shadow batch, per see-through mesh, and per run
    // of neighbouring quads (sprites, texts, particles) that share a texture and a blend.
    const sky::DrawList& list = arena.world.render().buildDrawList(sky::Camera::main(arena.world));
    const std::size_t shadowDraws = list.shadows.size() + list.shadowBatches.size();
    std::size_t overlayDraws = 0;
    std::pair<const void*, int> quads{nullptr, -1};
    for (const sky::OverlayItem& item : list.overlay) {
        std::pair<const void*, int> look{&list.text, -2};
        if (item.kind == sky::OverlayKind::Mesh) {
            ++overlayDraws;
            quads = {nullptr, -1};
            continue;
        }
        if (item.kind == sky::OverlayKind::Sprite) {
            look = {list.sprites[item.index].texture, -3};
        } else if (item.kind == sky::OverlayKind::Particles) {
            const sky::ParticleRun& run = list.particleRuns[item.index];
            look = {run.texture, int(run.blend)};
        }
        if (look != quads) {
            ++overlayDraws;
            quads = look;
        }
    }
    state.counters["shadow_draws"] = double(shadowDraws);
    state.counters["draws"] = double(list.opaque.size() + shadowDraws + overlayDraws);
}
BENCHMARK(BM_StageBasePeakFrame)
    ->Apply([](benchmark::internal::Benchmark* bench) { skybench::AtScaledLoads(bench); })
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

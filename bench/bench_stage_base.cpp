#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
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
constexpr std::size_t kStraightShots = 180;
constexpr std::size_t kHomingShots = 20;
constexpr std::size_t kCores = 30;
constexpr std::array<int, 6> kRobotTypes{1, 2, 3, 4, 5, 1};

std::size_t Active(const std::vector<sky::SceneObject*>& pool) {
    std::size_t n = 0;
    for (const sky::SceneObject* o : pool) {
        n += o->activeSelf() ? 1 : 0;
    }
    return n;
}

// The real arena scene of stage 1 at its busiest, in a minute of play: the six robots of a full
// arena walking, turning and firing, 200 shots, 30 cores, the effects, the camera following, the
// display. The character cannot be caught, so the round never ends; what a frame uses up (a
// destroyed robot, a shot that met something, a core picked up) comes back before the next.
struct PeakStage {
    sky::World world{[] {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        platform.audio = std::make_unique<sky::RecordingAudioDevice>(false);
        return platform;
    }()};
    ObjPool* pool = nullptr;

    PeakStage() {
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
        const std::array<const std::vector<sky::SceneObject*>*, 5> robots{
            &pool->l_bot01, &pool->l_bot02, &pool->l_bot03, &pool->l_bot04, &pool->l_bot05};
        std::array<std::size_t, 6> wanted{};
        for (const int type : kRobotTypes) {
            ++wanted[std::size_t(type)];
        }
        for (int type = 1; type <= 5; ++type) {
            for (std::size_t i = Active(*robots[std::size_t(type - 1)]);
                 i < wanted[std::size_t(type)]; ++i) {
                pool->ActivateBotSpawn(type,
                                       {20.0f + 4.0f * float(type), 0.5f, 12.0f + 3.0f * float(i)});
            }
        }
        for (std::size_t i = Active(pool->l_shoot01); i < kStraightShots; ++i) {
            const float along = 17.0f + float((n * 7 + int(i) * 13) % 26);
            pool->ActivateShootBall01({along, 1.0f, 9.5f},
                                      {0.0f, float(i * 37 % 120) - 60.0f, 0.0f}, 1 + int(i) % 5,
                                      100 + int(i) % 6);
        }
        for (std::size_t i = Active(pool->l_shoot02); i < kHomingShots; ++i) {
            pool->ActivateShootBall02({18.0f + float(i), 1.0f, 32.0f}, {0.0f, 180.0f, 0.0f}, 5,
                                      105);
        }
        for (std::size_t i = Active(pool->l_coreBall); i < kCores; ++i) {
            pool->ActivateCoreBall(
                {18.0f + float(i % 10) * 2.5f, 0.5f, 12.0f + float(i / 10) * 8.0f});
        }
    }
};

void BM_StageBasePeakFrame(benchmark::State& state) {
    PeakStage arena;
    int n = 0;
    // Long enough for every pool, routine frame and cache to reach its size.
    for (; n < 60 * 60; ++n) {
        arena.topUp(n);
        arena.world.step(kFrame);
    }
    const std::size_t allocationsBefore = sky::heapAllocations();
    for (auto _ : state) {
        state.PauseTiming();
        arena.topUp(++n);
        state.ResumeTiming();
        arena.world.step(kFrame);
    }
    // The top-up between frames is counted too: taking from a pool should need nothing.
    state.counters["allocs/frame"] =
        double(sky::heapAllocations() - allocationsBefore) / double(state.iterations());
    state.counters["shots"] = double(Active(arena.pool->l_shoot01) + Active(arena.pool->l_shoot02));
    state.counters["cores"] = double(Active(arena.pool->l_coreBall));
    state.counters["robots"] = double(Active(arena.pool->l_bot01) + Active(arena.pool->l_bot02) +
                                      Active(arena.pool->l_bot03) + Active(arena.pool->l_bot04) +
                                      Active(arena.pool->l_bot05));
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
BENCHMARK(BM_StageBasePeakFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

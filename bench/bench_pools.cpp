#include "arena/ObjPool.h"
#include "engine/anim/clip_library.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include "pool_load.h"

#include <benchmark/benchmark.h>

namespace {

using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;

// The pools of a busy round, with the real shot, core and effect templates (particles,
// trigger bodies and all) or with bare objects that show the cost of the motion alone.
struct PoolArena {
    sky::World world;
    sky::ClipLibrary clips;
    ObjPool* pool = nullptr;

    explicit PoolArena(bool realTemplates) {
        if (realTemplates) {
            skybench::LoadPoolTemplates(world, clips);
        } else {
            for (const char* name : skybench::kPoolTemplates) {
                world.addTemplate({name, nullptr});
            }
        }

        sky::SceneObject& character = world.createObject("character");
        character.transform().setPosition({0.0f, 0.76f, 0.0f});
        DataHolder::player01 = &character;
        DataHolder::CanControl(true);
        DataHolder::op_Options[0] = 3; // the magnet, so every core moves

        pool = &skybench::AddPoolManager(world);
        world.step(kFrame);
    }

    ~PoolArena() { DataHolder::player01 = nullptr; }

    void fill(int straight, int homing, int cores) {
        skybench::FillPools(*pool, straight, homing, cores);
    }
};

// One frame of the world with 200 shots, 30 drawn cores and a few effects going off.
void BM_PoolFrame(benchmark::State& state) {
    PoolArena arena(state.range(0) != 0);
    arena.fill(180, 20, 30);
    arena.world.advance(0.5f, kFrame);
    skybench::RunPoolFrames(state, arena.world, *arena.pool, kFrame);
}

BENCHMARK(BM_PoolFrame)->ArgName("realTemplates")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include "BusyScene.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

namespace {

// The cost of one frame of the runtime per active object (hook, routine, collider).
void BM_BusyFrame(benchmark::State& state) {
    const int objects = int(state.range(0));
    sky::World world;
    skylorn::BuildBusyScene(world, objects);
    world.advance(1.0f); // warm: starts run, pools and pair caches fill
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * objects);
}

BENCHMARK(BM_BusyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

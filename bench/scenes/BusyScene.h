#pragma once

namespace sky {
class World;
}

namespace skylorn {

// A load scene for the runtime: many active objects, each with a per-frame hook, a running
// timed routine and a collider. Benchmarks and the steady-frame allocation test use it.
void BuildBusyScene(sky::World& world, int objectCount);

} // namespace skylorn

#include "arena/ObjPool.h"
#include "arena/arena_layers.h"
#include "core/maths.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include "pool_load.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;
using skybench::kArenaHalf;
constexpr int kRobots = 6;

// Walks a circle on the floor under gravity, facing where it goes, as a robot on patrol
// does; stands in for the robots' own behaviours in this benchmark.
class CirclingWalker : public sky::Component {
public:
    CirclingWalker(float radius, float phase) : m_radius(radius), m_phase(phase) {}

    void start() override { m_controller = getComponent<sky::CharacterController>(); }
    void update() override {
        constexpr float kSpeed = 4.0f;
        m_phase += kSpeed / m_radius * time().deltaTime;
        const Vec3 heading{-std::sin(m_phase), 0.0f, std::cos(m_phase)};
        m_controller->simpleMove(heading * kSpeed);
        transform().setRotation(sky::lookRotation(heading));
    }

private:
    float m_radius;
    float m_phase;
    sky::CharacterController* m_controller = nullptr;
};

sky::SceneObject& addWalker(sky::World& world, std::string name, std::string tag, float radius,
                            float phase) {
    sky::SceneObject& walker = world.createObject(std::move(name));
    walker.setTag(std::move(tag));
    walker.transform().setPosition({radius * std::cos(phase), 1.1f, radius * std::sin(phase)});
    walker.addComponent<sky::CharacterController>();
    walker.addComponent<CirclingWalker>(radius, phase);
    return walker;
}

void addBox(sky::World& world, std::string name, Vec3 at, Vec3 size) {
    sky::SceneObject& box = world.createObject(std::move(name));
    box.transform().setPosition(at);
    box.addComponent<sky::BoxCollider>().size = size;
}

// A round at its busiest: the stage, the character and six robots walking with their
// controllers, four spawn-point volumes, and the pools with the real shot, core and effect
// templates holding 200 shots, 30 cores and effects going off.
struct PeakArena {
    sky::World world;
    sky::ClipLibrary clips;
    ObjPool* pool = nullptr;

    PeakArena() {
        skylorn::SetArenaLayerCollisions(world.collision());
        addStage();
        for (int i = 0; i < kRobots; ++i) {
            const float phase = float(i) * 1.047f;
            addWalker(world, "bot_" + std::to_string(i), "bot", 8.0f + float(i % 3) * 4.0f, phase);
        }
        sky::SceneObject& character = addWalker(world, "character", "Player", 5.0f, 0.0f);
        DataHolder::player01 = &character;
        DataHolder::CanControl(true);
        DataHolder::op_Options[0] = 3; // the magnet, so every core moves
        addPools();
        world.step(kFrame);
    }

    ~PeakArena() { DataHolder::player01 = nullptr; }

    void addStage() {
        addBox(world, "floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f});
        for (int side = -1; side <= 1; side += 2) {
            const float at = float(side) * (kArenaHalf + 4.0f);
            addBox(world, "wall_x", {at, 1.5f, 0.0f}, {1.0f, 3.0f, 80.0f});
            addBox(world, "wall_z", {0.0f, 1.5f, at}, {80.0f, 3.0f, 1.0f});
        }
        for (int i = 0; i < 4; ++i) {
            sky::SceneObject& point = world.createObject("spawnPoint_" + std::to_string(i));
            point.transform().setPosition({i % 2 ? 20.0f : -20.0f, 0.0f, i / 2 ? 20.0f : -20.0f});
            auto& volume = point.addComponent<sky::SphereCollider>();
            volume.isTrigger = true;
            volume.radius = 2.0f;
        }
    }

    void addPools() {
        skybench::LoadPoolTemplates(world, clips);
        pool = &skybench::AddPoolManager(world);
    }

    void fill() { skybench::FillPools(*pool, 180, 20, 30); }
};

// One arena frame at peak load. With particlesDrawn the effects are simulated every frame,
// as when a window shows them; without, as in a headless run.
void BM_ArenaPeakFrame(benchmark::State& state) {
    PeakArena arena;
    arena.world.render().setDrawnEveryFrame(state.range(0) != 0);
    arena.fill();
    arena.world.advance(0.5f, kFrame);
    skybench::RunPoolFrames(state, arena.world, *arena.pool, kFrame);
    state.counters["shots"] =
        double(std::count_if(arena.pool->l_shoot01.begin(), arena.pool->l_shoot01.end(),
                             [](const sky::SceneObject* s) { return s->activeSelf(); }));
}

BENCHMARK(BM_ArenaPeakFrame)
    ->ArgName("particlesDrawn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Times the world's frame on a made-up arena of plain colliders, controllers and moving triggers.
 * buildArena places everything, and from then on the two component types keep it moving: Shot sets
 * its transform directly, while Walker goes through its controller, so the collision step sees
 * both kinds of motion. The benchmark first runs one simulated second untimed, then times single
 * steps of a sixtieth of a second.
 */
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// Shots turn back at 12, short of the side walls centred at 14, so they stay inside the arena.
constexpr float kHalfArena = 12.0f;

// Shifts by one full width, 24, so 12.1 becomes -11.9. One shift is enough only while a step
// overshoots by less than that width; at 10 units a second, a step of 1/60 s moves a shot about
// 0.17.
float wrap(float v) {
    return v > kHalfArena ? v - 2.0f * kHalfArena : (v < -kHalfArena ? v + 2.0f * kHalfArena : v);
}

// Flies straight and comes back in on the far side, so the load stays the same.
class Shot : public sky::Component {
public:
    explicit Shot(float heading) : m_heading(heading) {}
    void update() override {
        sky::Vec3 p = transform().position();
        p.x = wrap(p.x + std::cos(m_heading) * 10.0f * time().deltaTime);
        p.z = wrap(p.z + std::sin(m_heading) * 10.0f * time().deltaTime);
        transform().setPosition(p);
    }

private:
    float m_heading;
};

// Walks in a slow circle with gravity, as a robot or the character does.
class Walker : public sky::Component {
public:
    explicit Walker(float phase) : m_phase(phase) {}
    // update() relies on this pointer, so the object needs a controller of its own.
    void start() override { m_controller = getComponent<sky::CharacterController>(); }
    void update() override {
        // Turning at 0.5 radians a second while walking at 4 units a second gives a circle of
        // radius 4 / 0.5 = 8 when nothing blocks the way.
        m_phase += 0.5f * time().deltaTime;
        m_controller->simpleMove({4.0f * std::cos(m_phase), 0.0f, 4.0f * std::sin(m_phase)});
    }

private:
    float m_phase;
    sky::CharacterController* m_controller = nullptr;
};

sky::SceneObject& addTrigger(sky::World& world, std::string name, sky::Vec3 at, float radius) {
    sky::SceneObject& o = world.createObject(std::move(name));
    o.transform().setPosition(at);
    auto& sphere = o.addComponent<sky::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = radius;
    o.addComponent<sky::Rigidbody>();
    return o;
}

// An arena at peak: floor and walls, six walking controllers with hit volumes, 200 shots,
// 30 cores and eight spawn points.
void buildArena(sky::World& world) {
    const auto wall = [&](sky::Vec3 centre, sky::Vec3 size) {
        auto& box = world.createObject("wall").addComponent<sky::BoxCollider>();
        box.transform().setPosition(centre);
        box.size = size;
    };
    // The floor's centre lies half its height below zero, which puts its top at y = 0, where the
    // walls begin.
    wall({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    wall({14.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 30.0f});
    wall({-14.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 30.0f});
    wall({0.0f, 1.0f, 14.0f}, {30.0f, 2.0f, 1.0f});
    wall({0.0f, 1.0f, -14.0f}, {30.0f, 2.0f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        auto& point = world.createObject("spawn_point").addComponent<sky::BoxCollider>();
        point.transform().setPosition({float(i % 4) * 6.0f - 9.0f, 0.5f, i < 4 ? -6.0f : 6.0f});
        point.isTrigger = true;
    }
    for (int i = 0; i < 6; ++i) {
        sky::SceneObject& robot = world.createObject("bot");
        robot.transform().setPosition({float(i) * 3.0f - 7.5f, 0.1f, 0.0f});
        robot.addComponent<sky::CharacterController>().center = {0.0f, 1.0f, 0.0f};
        auto& volume = robot.addComponent<sky::BoxCollider>();
        volume.isTrigger = true;
        volume.center = {0.0f, 1.0f, 0.0f};
        volume.size = {1.2f, 2.0f, 1.2f};
        robot.addComponent<Walker>(float(i));
    }
    for (int i = 0; i < 200; ++i) {
        const float x = float(i % 20) - 10.0f;
        // Twenty columns by ten rows: shot 45 starts at x = -5, z = -6 with a heading of 31.5
        // radians.
        const float z = float(i / 20) * 2.0f - 10.0f;
        addTrigger(world, "shot", {x, 1.0f, z}, 0.2f).addComponent<Shot>(float(i) * 0.7f);
    }
    for (int i = 0; i < 30; ++i) {
        addTrigger(world, "core", {float(i % 6) * 3.0f - 7.5f, 0.5f, float(i / 6) * 3.0f - 6.0f},
                   0.3f);
    }
}

// The whole frame of that arena, most of it the collision step and the controller moves.
void BM_ArenaCollisionFrame(benchmark::State& state) {
    sky::World world;
    buildArena(world);
    world.advance(1.0f);
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
    }
}

BENCHMARK(BM_ArenaCollisionFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

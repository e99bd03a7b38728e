#include "arena/ObjPool.h"
#include "arena/arena_layers.h"
#include "core/maths.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/platform.h"
#include "player/Character_Life.h"
#include "state/DataHolder.h"

#include "core/heap_allocations.h"
#include "pool_load.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;
using skybench::kArenaHalf;
using skybench::Load;

// The six robots of a full arena, each with the place it drops back to when destroyed.
struct RobotSlot {
    int type;
    Vec3 at;
};
constexpr std::array<RobotSlot, 6> kRobots{{{1, {-12.0f, 0.0f, 10.0f}},
                                            {2, {14.0f, 0.0f, 12.0f}},
                                            {3, {-16.0f, 0.0f, -8.0f}},
                                            {4, {10.0f, 0.0f, -14.0f}},
                                            {5, {0.0f, 0.0f, 16.0f}},
                                            {1, {18.0f, 0.0f, -2.0f}}}};

// The slots of a load's robots: the six of a full arena, and each further six the same
// turned round the centre, so that a larger load spreads over the same floor.
skybench::RobotSlots SlotsFor(int robots) {
    const int sixes = (robots + int(kRobots.size()) - 1) / int(kRobots.size());
    std::vector<skybench::RobotSlots::Slot> slots;
    for (int i = 0; i < robots; ++i) {
        const RobotSlot& six = kRobots[std::size_t(i) % kRobots.size()];
        const float turn =
            2.0f * std::numbers::pi_v<float> * float(i / int(kRobots.size())) / float(sixes);
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        slots.push_back(
            {six.type, {c * six.at.x + s * six.at.z, 0.0f, c * six.at.z - s * six.at.x}});
    }
    return skybench::RobotSlots(std::move(slots));
}

// Walks a circle on the floor under gravity, facing where it goes: the character, steered
// round the arena so the robots keep walking, turning and aiming after it.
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

void addBox(sky::World& world, std::string name, Vec3 at, Vec3 size) {
    sky::SceneObject& box = world.createObject(std::move(name));
    box.transform().setPosition(at);
    box.addComponent<sky::BoxCollider>().size = size;
}

// Headless, with an audio twin that keeps no log: the game's sounds cost what a device call
// costs, not the recording of it.
sky::Platform quietPlatform() {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.audio = std::make_unique<sky::RecordingAudioDevice>(false);
    return platform;
}

// A round at its busiest: the stage, the character running circles and the real robots
// walking, turning, aiming and firing at it, four spawn-point volumes, and the pools with
// the real templates holding the load's shots and cores and effects going off (at the peak,
// six robots, 200 shots and 30 cores). The character is invulnerable, so the round never
// ends; a destroyed robot drops back at once, on the floor.
struct PeakArena {
    sky::World world{quietPlatform()};
    sky::ClipLibrary clips;
    ObjPool* pool = nullptr;
    skylorn::Character_Life* life = nullptr;
    Load load;
    skybench::RobotSlots slots;
    std::size_t renewed = 0; // robots, shots and cores brought back

    explicit PeakArena(const Load& held) : load(held), slots(SlotsFor(held.robots)) {
        skylorn::SetArenaLayerCollisions(world.collision());
        addStage();
        skybench::LoadPoolTemplates(world, clips);
        skybench::LoadRobotTemplates(world, clips);
        addCamera();
        pool = &skybench::AddPoolManager(world, true);
        addCharacter();
        DataHolder::CanControl(true);
        DataHolder::op_Options[0] = 3; // the magnet, so every core moves
        world.step(kFrame);
        keepRobots();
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

    void addCamera() {
        sky::SceneObject& camera = world.createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition({0.0f, 26.2f, -15.0f});
        camera.addComponent<sky::Camera>();
        world.createObject("cam_shake", &camera);
        auto& shakes = camera.addComponent<sky::ClipPlayer>();
        shakes.addClip(clips.clip("cam_shake_01"));
        shakes.addClip(clips.clip("cam_shake_02"));
    }

    // Its life with the objects that shows it; invulnerable, so no shot ends the round.
    void addCharacter() {
        sky::SceneObject& character = world.createObject("character");
        character.setActive(false);
        character.setTag("Player");
        character.transform().setPosition({5.0f, 0.05f, 0.0f});
        auto& body = character.addComponent<sky::CharacterController>();
        body.center = Vec3(0.0f, 1.0f, 0.0f);
        character.addComponent<CirclingWalker>(5.0f, 0.0f);
        sky::SceneObject& icon = world.createObject("score_icon");
        icon.addComponent<sky::SpriteRenderer>();
        icon.addComponent<skylorn::IconPulse>();
        sky::SceneObject& shieldIn = world.createObject("shield_in");
        life = &character.addComponent<skylorn::Character_Life>();
        life->shieldObjIn = &shieldIn;
        life->shieldObjOut = &world.createObject("shield_out");
        life->inGameGUI = &world.createObject("in_game_gui");
        life->scorePUpIcon = &icon;
        life->particleShieldOn = {&shieldIn.addComponent<sky::ParticleSystem>(),
                                  &world.createObject("burst").addComponent<sky::ParticleSystem>()};
        life->pointCounter = {&world.createObject("points").addComponent<sky::TextLabel>(),
                              &world.createObject("points").addComponent<sky::TextLabel>()};
        life->audioSource = &character.addComponent<sky::SoundEmitter>();
        character.setActive(true);
        DataHolder::player01 = &character;
    }

    // A destroyed robot comes back from its pool where its slot is.
    void keepRobots() { renewed += slots.Keep(*pool); }

    // The load, and every pool grown past what the round's busiest moment asks of it at once,
    // so that the frames measured reuse what they take: on top of the load held, what the
    // robots fire and leave in one frame (a fan of four and a shot from each other robot,
    // two homing shots, a core from each robot destroyed, each for every six robots), and
    // effects for bursts of hits and pickups well past the peaks long runs reach.
    void fill() {
        const int sixes = (load.robots + 5) / 6;
        const int shotsInAFrame = 4 * sixes + load.robots - 1;
        const int homingInAFrame = 2 * sixes;
        const int coresInAFrame = load.robots;
        const int effects = 64 * sixes;
        skybench::FillPools(*pool, int(load.straight()) + shotsInAFrame,
                            int(load.homing()) + homingInAFrame, load.cores + coresInAFrame);
        for (int i = 0; i < effects; ++i) {
            const Vec3 at{float(i % 16) - 8.0f, 0.0f, float(i / 16)};
            pool->ActivateShootDeathFX(at);
            pool->ActivateBotFallFX(at);
            pool->ActivateBotExplosion(at);
            pool->ActivateCoreDeathFX(at, 0, true);
        }
    }

    // Shots that met a robot or the character, and cores picked up, come back at the edge.
    void topUp(int n) {
        for (std::size_t i = skybench::ActiveIn(pool->l_shoot01); i < load.straight(); ++i) {
            ++renewed;
            const float along = float((n * 7 + int(i) * 13) % 60) - kArenaHalf;
            pool->ActivateShootBall01({along, 0.0f, -kArenaHalf}, {0.0f, float(i * 37), 0.0f},
                                      1 + int(i) % 5, 100 + int(i) % 6);
        }
        for (std::size_t i = skybench::ActiveIn(pool->l_shoot02); i < load.homing(); ++i) {
            ++renewed;
            pool->ActivateShootBall02({float(i) * 3.0f - kArenaHalf, 0.0f, kArenaHalf - 2.0f},
                                      {0.0f, 180.0f, 0.0f}, 5, 200);
        }
        for (std::size_t i = skybench::ActiveIn(pool->l_coreBall); i < std::size_t(load.cores);
             ++i) {
            ++renewed;
            pool->ActivateCoreBall(skybench::CorePlace(int(i)));
        }
    }

    // Robots back and the load held, as every frame starts.
    void hold(int n) {
        keepRobots();
        life->flashing = true;
        skybench::HoldAt(pool->l_shoot01, load.straight());
        skybench::HoldAt(pool->l_shoot02, load.homing());
        skybench::HoldAt(pool->l_coreBall, std::size_t(load.cores));
        topUp(n);
    }

    // One frame at the load: the load held, an explosion and a shot's end every half second
    // as the pool benchmarks have them.
    void frame(int n) {
        hold(n);
        if (n % 30 == 0) {
            pool->ActivateBotExplosion({0, 0, 5});
            pool->ActivateShootDeathFX({3, 0, 5});
        }
        world.step(kFrame);
        if (n % 60 == 0) {
            skybench::KeepPoolLoadSteady(*pool);
        }
    }
};

// A measured frame, apart so that a profile counts these frames alone: callgrind's
// instructions inclusive of it over its calls are the instructions of a frame.
[[gnu::noinline]] void MeasuredFrame(PeakArena& arena, int n) {
    arena.frame(n);
}

// One arena frame at a load of robots, shots and cores. With particlesDrawn the effects are
// simulated every frame, as when a window shows them; without, as in a headless run.
// allocs/frame counts the heap allocations of the measured frames.
void BM_ArenaPeakFrame(benchmark::State& state) {
    sky::Random::seed(1); // the same frames in every run, so that runs compare
    PeakArena arena(Load::Of(state));
    arena.world.render().setDrawnEveryFrame(state.range(3) != 0);
    arena.fill();
    int n = 0;
    // Long enough for every pool, routine frame and cache to reach its size.
    for (; n < 60 * 90; ++n) {
        arena.frame(n);
    }
    arena.hold(++n);
    const Load held = skybench::Held(*arena.pool);
    if (!skybench::Holds(state, held)) {
        return;
    }
    const std::size_t allocationsBefore = sky::heapAllocations();
    arena.renewed = 0;
    for (auto _ : state) {
        MeasuredFrame(arena, n++);
    }
    const std::size_t allocations = sky::heapAllocations() - allocationsBefore;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    skybench::CountLoad(state, held, arena.renewed);
}

BENCHMARK(BM_ArenaPeakFrame)
    ->Apply([](benchmark::internal::Benchmark* bench) {
        skybench::AtScaledLoads(bench, "particlesDrawn", {0, 1});
    })
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include "arena/ObjPool.h"
#include "arena/arena_components.h"
#include "arena/arena_layers.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/box_collider.h"
#include "engine/character_controller.h"
#include "engine/clip_library.h"
#include "engine/component_registry.h"
#include "engine/maths.h"
#include "engine/scene_object.h"
#include "engine/sound_emitter.h"
#include "engine/sphere_collider.h"
#include "engine/template_loader.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "state/DataHolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArenaHalf = 30.0f;
constexpr int kRobots = 6;

fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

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
    sky::ComponentRegistry registry;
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
        const char* const names[] = {"obj_shootball_01", "obj_shootball_02", "fx_shootDeath",
                                     "fx_botFall",       "fx_botExplosion",  "obj_coreBall",
                                     "fx_coreDeath"};
        clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
        skylorn::RegisterArenaComponents(registry);
        sky::TemplateLoader loader(world, clips, registry, assetRoot());
        loader.loadFile(assetRoot() / "templates" / "pools.json");
        for (const char* group : {"group_robots", "group_shoots", "group_itens_fx"}) {
            world.createObject(group);
        }
        sky::SceneObject& manager = world.createObject("Game_Manager");
        manager.setActive(false);
        manager.addComponent<skylorn::InGame_Navigation>();
        pool = &manager.addComponent<ObjPool>();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            pool->objToSpawn[i] = &world.templateNamed(names[i]);
        }
        const char* const sounds[] = {"robotExplosion.ogg", "coreExpiry.ogg", "corePickup.ogg"};
        for (std::size_t i = 0; i < std::size(sounds); ++i) {
            sky::SceneObject& source = world.createObject("audioSourcePoint", &manager);
            pool->audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
            pool->audios[i] = world.audioClips().clip(sounds[i]);
        }
        manager.setActive(true);
    }

    void fill() {
        for (int i = 0; i < 180; ++i) {
            const float x = float(i % 20) * 3.0f - kArenaHalf;
            const float z = float(i / 20) * 6.0f - kArenaHalf;
            pool->ActivateShootBall01({x, 0, z}, {0, float(i * 37), 0}, 1 + i % 5, 100 + i % 6);
        }
        for (int i = 0; i < 20; ++i) {
            pool->ActivateShootBall02({float(i) * 3.0f - kArenaHalf, 0, kArenaHalf - 2.0f},
                                      {0, 180, 0}, 5, 200);
        }
        for (int i = 0; i < 30; ++i) {
            pool->ActivateCoreBall({float(i % 6) * 4.0f - 10.0f, 0, float(i / 6) * 4.0f - 10.0f});
        }
    }

    // Shots leaving the arena come back on the other side, and no shot or core gets old
    // enough to expire, so the load stays at its peak.
    void keepSteady() {
        for (sky::SceneObject* shot : pool->l_shoot01) {
            Vec3 p = shot->transform().position();
            if (std::abs(p.x) > kArenaHalf || std::abs(p.z) > kArenaHalf) {
                p.x = -std::clamp(p.x, -kArenaHalf, kArenaHalf) * 0.95f;
                p.z = -std::clamp(p.z, -kArenaHalf, kArenaHalf) * 0.95f;
                shot->transform().setPosition(p);
            }
        }
        std::fill(pool->t_shoot02.begin(), pool->t_shoot02.end(), 0.0f);
        std::fill(pool->t_coreBall.begin(), pool->t_coreBall.end(), 0.0f);
    }
};

// One arena frame at peak load. With particlesDrawn the effects are simulated every frame,
// as when a window shows them; without, as in a headless run.
void BM_ArenaPeakFrame(benchmark::State& state) {
    PeakArena arena;
    arena.world.render().setDrawnEveryFrame(state.range(0) != 0);
    arena.fill();
    arena.world.advance(0.5f, kFrame);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            arena.pool->ActivateBotExplosion({0, 0, 5});
            arena.pool->ActivateShootDeathFX({3, 0, 5});
        }
        arena.world.step(kFrame);
        if (frame % 60 == 0) {
            arena.keepSteady();
        }
    }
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

#pragma once

// The pools of a busy round, shared by the benchmarks that load them.

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/content/template_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/GameComponents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace skybench {

constexpr float kArenaHalf = 30.0f;
constexpr std::array<const char*, 7> kPoolTemplates{
    "obj_shootball_01", "obj_shootball_02", "fx_shootDeath", "fx_botFall",
    "fx_botExplosion",  "obj_coreBall",     "fx_coreDeath"};

inline std::filesystem::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(SKYLORN_ASSET_DIR);
}

// The real shot, core and effect templates, particles, trigger bodies and all.
inline void LoadPoolTemplates(sky::World& world, sky::ClipLibrary& clips) {
    clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
    sky::TemplateLoader loader(world, clips, skylorn::GameComponents(), assetRoot());
    loader.loadFile(assetRoot() / "templates" / "pools.json");
}

// The five robots with their clips and the camera's shakes.
inline void LoadRobotTemplates(sky::World& world, sky::ClipLibrary& clips) {
    clips.loadFile((assetRoot() / "clips" / "robots.json").string());
    clips.loadFile((assetRoot() / "clips" / "camera.json").string());
    sky::TemplateLoader loader(world, clips, skylorn::GameComponents(), assetRoot());
    loader.loadFile(assetRoot() / "templates" / "robots.json");
}

// The three groups and an active "Game_Manager" whose pools use the templates and sounds.
// With robots it also holds the spawn points' manager and the waves the robots count in,
// and the pools drop the real robots.
inline skylorn::ObjPool& AddPoolManager(sky::World& world, bool robots = false) {
    for (const char* group : {"group_robots", "group_shoots", "group_itens_fx"}) {
        world.createObject(group);
    }
    sky::SceneObject& manager = world.createObject("Game_Manager");
    manager.setActive(false);
    manager.addComponent<skylorn::InGame_Navigation>();
    auto& pool = manager.addComponent<skylorn::ObjPool>();
    for (std::size_t i = 0; i < kPoolTemplates.size(); ++i) {
        pool.objToSpawn[i] = &world.templateNamed(kPoolTemplates[i]);
    }
    if (robots) {
        manager.addComponent<skylorn::SpawnPoint_Manager>();
        manager.addComponent<skylorn::SpawnBots_Core>();
        for (std::size_t i = skylorn::ObjPool::kBot01; i < pool.objToSpawn.size(); ++i) {
            pool.objToSpawn[i] = &world.templateNamed(skylorn::ObjPool::kTemplateNames[i]);
        }
    }
    const std::array<const char*, 3> sounds{"robotExplosion.ogg", "coreExpiry.ogg",
                                            "corePickup.ogg"};
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        sky::SceneObject& source = world.createObject("audioSourcePoint", &manager);
        pool.audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
        pool.audios[i] = world.audioClips().clip(sounds[i]);
    }
    manager.setActive(true);
    return pool;
}

// What a round holds at once: robots, shots (a tenth of them homing) and cores. The peak of
// a real round is six robots, 200 shots and 30 cores; the benchmarks take 1, 2 and 4 times
// that to show how a frame's cost grows with the load.
struct Load {
    int robots = 6;
    int shots = 200;
    int cores = 30;

    static Load Of(const benchmark::State& state) {
        return {int(state.range(0)), int(state.range(1)), int(state.range(2))};
    }
    std::size_t homing() const { return std::size_t(shots / 10); }
    std::size_t straight() const { return std::size_t(shots) - homing(); }
    // Times the peak, averaged over the three.
    double scale() const {
        const Load peak;
        return (double(robots) / peak.robots + double(shots) / peak.shots +
                double(cores) / peak.cores) /
               3.0;
    }
};

// Registers the benchmark at 1, 2 and 4 times the peak load, each with every extra argument
// (none, or the values of one named argument).
//
// SKYLORN_BENCH_FRAMES=N measures N frames each, for a profiler's count of a frame's
// instructions (tools/frame_instructions.py) without the timing's repeated set-ups.
inline void AtScaledLoads(benchmark::internal::Benchmark* bench, const char* extraName = nullptr,
                          std::vector<std::int64_t> extraValues = {}) {
    if (const char* frames = std::getenv("SKYLORN_BENCH_FRAMES")) {
        bench->Iterations(std::max<std::int64_t>(1, std::atoll(frames)));
    }
    std::vector<std::string> names{"robots", "shots", "cores"};
    if (extraName) {
        names.emplace_back(extraName);
    } else {
        extraValues = {0};
    }
    bench->ArgNames(names);
    for (const std::int64_t extra : extraValues) {
        for (const int times : {1, 2, 4}) {
            const Load peak;
            std::vector<std::int64_t> args{peak.robots * times, peak.shots * times,
                                           peak.cores * times};
            if (extraName) {
                args.push_back(extra);
            }
            bench->Args(args);
        }
    }
}

inline std::size_t ActiveIn(const std::vector<sky::SceneObject*>& pool) {
    return std::size_t(std::count_if(pool.begin(), pool.end(),
                                     [](const sky::SceneObject* o) { return o->activeSelf(); }));
}

// The load a frame starts with, counted in the pools.
inline Load Held(const skylorn::ObjPool& pool) {
    std::size_t robots = 0;
    for (const auto* bots :
         {&pool.l_bot01, &pool.l_bot02, &pool.l_bot03, &pool.l_bot04, &pool.l_bot05}) {
        robots += ActiveIn(*bots);
    }
    return {int(robots), int(ActiveIn(pool.l_shoot01) + ActiveIn(pool.l_shoot02)),
            int(ActiveIn(pool.l_coreBall))};
}

// Fails the benchmark unless the world holds at least the load it was asked for (the robots'
// own shots may come on top of it).
inline bool Holds(benchmark::State& state, const Load& held) {
    const Load asked = Load::Of(state);
    if (held.robots >= asked.robots && held.shots >= asked.shots && held.cores >= asked.cores) {
        return true;
    }
    const std::string message = "the world holds " + std::to_string(held.robots) + " robots, " +
                                std::to_string(held.shots) + " shots and " +
                                std::to_string(held.cores) + " cores";
    state.SkipWithError(message.c_str());
    return false;
}

// The load held, and the time of a frame per unit of it: CPU seconds per frame over the
// load's times the peak, so a cost that grows with the load alone stays level. What the
// frames used up and the benchmark brought back (robots destroyed, shots that met
// something, cores picked up) shows how much more happens in a fuller arena.
inline void CountLoad(benchmark::State& state, const Load& held, std::size_t renewed) {
    state.counters["robots"] = held.robots;
    state.counters["shots"] = held.shots;
    state.counters["cores"] = held.cores;
    state.counters["load"] = held.scale();
    state.counters["renewed/frame"] =
        benchmark::Counter(double(renewed), benchmark::Counter::kAvgIterations);
    state.counters["s/frame/load"] = benchmark::Counter(
        held.scale(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Where the robots of a held load come back: a slot a robot, held by the robot last dropped
// there until it is destroyed, so that a robot never comes back on top of one that still
// stands on its slot (a crowd of robots inside one another, which no round has).
class RobotSlots {
public:
    struct Slot {
        int type = 1;
        sky::Vec3 at{0.0f};
        const sky::SceneObject* robot = nullptr;
    };

    explicit RobotSlots(std::vector<Slot> slots) : m_slots(std::move(slots)) {}

    // Each type back to as many robots as it has slots, in its free slots; how many came back.
    std::size_t Keep(skylorn::ObjPool& pool) {
        std::array<std::size_t, 6> missing{};
        for (Slot& slot : m_slots) {
            if (slot.robot && !slot.robot->activeSelf()) {
                slot.robot = nullptr;
            }
            ++missing[std::size_t(slot.type)];
        }
        for (int type = 1; type <= 5; ++type) {
            std::size_t& left = missing[std::size_t(type)];
            left -= std::min(ActiveIn(Robots(pool, type)), left);
        }
        std::size_t spawned = 0;
        for (Slot& slot : m_slots) {
            std::size_t& left = missing[std::size_t(slot.type)];
            if (left > 0 && !slot.robot) {
                slot.robot = &Spawn(pool, slot.type, slot.at);
                --left;
                ++spawned;
            }
        }
        return spawned;
    }

private:
    static std::vector<sky::SceneObject*>& Robots(skylorn::ObjPool& pool, int type) {
        const std::array<std::vector<sky::SceneObject*>*, 5> pools{
            &pool.l_bot01, &pool.l_bot02, &pool.l_bot03, &pool.l_bot04, &pool.l_bot05};
        return *pools[std::size_t(type - 1)];
    }

    // The robot the pool drops: its first free one, else a new one at the end.
    static const sky::SceneObject& Spawn(skylorn::ObjPool& pool, int type, sky::Vec3 at) {
        const std::vector<sky::SceneObject*>& robots = Robots(pool, type);
        const auto free = std::find_if(robots.begin(), robots.end(), [](const sky::SceneObject* r) {
            return !r->activeInHierarchy();
        });
        const std::size_t index = std::size_t(free - robots.begin());
        pool.ActivateBotSpawn(type, at);
        return *robots[index];
    }

    std::vector<Slot> m_slots;
};

// Where the i-th core of a held load lies: a grid of 36 near the centre, each further 36 a
// little aside, so that a larger load covers the same floor.
inline sky::Vec3 CorePlace(int i) {
    const int layer = i / 36;
    const float x = float(i % 6) * 4.0f - 10.0f + 2.0f * float(layer % 2);
    const float z = float((i / 6) % 6) * 4.0f - 10.0f + 2.0f * float(layer / 2 % 2);
    return {x, 0.0f, z};
}

// Straight shots in ten rows of 20 over the arena, each further 200 a little aside.
inline void FillPools(skylorn::ObjPool& pool, int straight, int homing, int cores) {
    for (int i = 0; i < straight; ++i) {
        const int layer = i / 200;
        const float x = float(i % 20) * 3.0f - kArenaHalf + 1.5f * float(layer % 2);
        const float z = float((i / 20) % 10) * 6.0f - kArenaHalf + 3.0f * float(layer / 2 % 2);
        pool.ActivateShootBall01({x, 0, z}, {0, float(i * 37), 0}, 1 + i % 5, 100 + i % 6);
    }
    // Homing shots in rows of 22 along the far edge, each further row 2 m nearer.
    for (int i = 0; i < homing; ++i) {
        pool.ActivateShootBall02(
            {float(i % 22) * 3.0f - kArenaHalf, 0, kArenaHalf - 2.0f - 2.0f * float(i / 22)},
            {0, 180, 0}, 5, 200);
    }
    for (int i = 0; i < cores; ++i) {
        pool.ActivateCoreBall(CorePlace(i));
    }
}

// Shots leaving the arena come back on the other side, and no shot or core gets old enough
// to expire, so the load stays at its peak.
inline void KeepPoolLoadSteady(skylorn::ObjPool& pool) {
    for (sky::SceneObject* shot : pool.l_shoot01) {
        sky::Vec3 p = shot->transform().position();
        if (std::abs(p.x) > kArenaHalf || std::abs(p.z) > kArenaHalf) {
            p.x = -std::clamp(p.x, -kArenaHalf, kArenaHalf) * 0.95f;
            p.z = -std::clamp(p.z, -kArenaHalf, kArenaHalf) * 0.95f;
            shot->transform().setPosition(p);
        }
    }
    std::fill(pool.t_shoot02.begin(), pool.t_shoot02.end(), 0.0f);
    std::fill(pool.t_coreBall.begin(), pool.t_coreBall.end(), 0.0f);
}

// Retires the active objects of a pool beyond `keep`, the earliest taken first, so that
// what the robots fire or leave behind never grows the load past its peak.
inline void HoldAt(std::vector<sky::SceneObject*>& pool, std::size_t keep) {
    std::size_t active = 0;
    for (const sky::SceneObject* o : pool) {
        active += o->activeSelf() ? 1 : 0;
    }
    for (std::size_t i = 0; i < pool.size() && active > keep; ++i) {
        if (pool[i]->activeSelf()) {
            pool[i]->setActive(false);
            --active;
        }
    }
}

// Steps the world a frame per iteration with an explosion and a shot's end every half second
// and the load held at its peak.
inline void RunPoolFrames(benchmark::State& state, sky::World& world, skylorn::ObjPool& pool,
                          float frameTime) {
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            pool.ActivateBotExplosion({0, 0, 5});
            pool.ActivateShootDeathFX({3, 0, 5});
        }
        world.step(frameTime);
        if (frame % 60 == 0) {
            KeepPoolLoadSteady(pool);
        }
    }
}

} // namespace skybench

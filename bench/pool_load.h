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
#include <cstdlib>
#include <filesystem>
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

inline void FillPools(skylorn::ObjPool& pool, int straight, int homing, int cores) {
    for (int i = 0; i < straight; ++i) {
        const float x = float(i % 20) * 3.0f - kArenaHalf;
        const float z = float(i / 20) * 6.0f - kArenaHalf;
        pool.ActivateShootBall01({x, 0, z}, {0, float(i * 37), 0}, 1 + i % 5, 100 + i % 6);
    }
    for (int i = 0; i < homing; ++i) {
        pool.ActivateShootBall02({float(i) * 3.0f - kArenaHalf, 0, kArenaHalf - 2.0f}, {0, 180, 0},
                                 5, 200);
    }
    for (int i = 0; i < cores; ++i) {
        pool.ActivateCoreBall({float(i % 6) * 4.0f - 10.0f, 0, float(i / 6) * 4.0f - 10.0f});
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

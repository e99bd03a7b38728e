#include "arena/ObjPool.h"
#include "arena/arena_components.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/clip_library.h"
#include "engine/component_registry.h"
#include "engine/scene_object.h"
#include "engine/sound_emitter.h"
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

namespace {

namespace fs = std::filesystem;
using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArenaHalf = 30.0f;

fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

// The pools of a busy round, with the real shot, core and effect templates (particles,
// trigger bodies and all) or with bare objects that show the cost of the motion alone.
struct PoolArena {
    sky::World world;
    sky::ClipLibrary clips;
    sky::ComponentRegistry registry;
    ObjPool* pool = nullptr;

    explicit PoolArena(bool realTemplates) {
        const char* const names[] = {"obj_shootball_01", "obj_shootball_02", "fx_shootDeath",
                                     "fx_botFall",       "fx_botExplosion",  "obj_coreBall",
                                     "fx_coreDeath"};
        if (realTemplates) {
            clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
            skylorn::RegisterArenaComponents(registry);
            sky::TemplateLoader loader(world, clips, registry, assetRoot());
            loader.loadFile(assetRoot() / "templates" / "pools.json");
        } else {
            for (const char* name : names) {
                world.addTemplate({name, nullptr});
            }
        }

        for (const char* group : {"group_robots", "group_shoots", "group_itens_fx"}) {
            world.createObject(group);
        }
        sky::SceneObject& character = world.createObject("character");
        character.transform().setPosition({0.0f, 0.76f, 0.0f});
        DataHolder::player01 = &character;
        DataHolder::CanControl(true);
        DataHolder::op_Options[0] = 3; // the magnet, so every core moves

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
        world.step(kFrame);
    }

    ~PoolArena() { DataHolder::player01 = nullptr; }

    void fill(int straight, int homing, int cores) {
        for (int i = 0; i < straight; ++i) {
            const float x = float(i % 20) * 3.0f - kArenaHalf;
            const float z = float(i / 20) * 6.0f - kArenaHalf;
            pool->ActivateShootBall01({x, 0, z}, {0, float(i * 37), 0}, 1 + i % 5, 100 + i % 6);
        }
        for (int i = 0; i < homing; ++i) {
            pool->ActivateShootBall02({float(i) * 3.0f - kArenaHalf, 0, kArenaHalf - 2.0f},
                                      {0, 180, 0}, 5, 200);
        }
        for (int i = 0; i < cores; ++i) {
            pool->ActivateCoreBall({float(i % 6) * 4.0f - 10.0f, 0, float(i / 6) * 4.0f - 10.0f});
        }
    }

    // Keeps the load steady: shots leaving the arena come back on the other side, and no
    // shot or core gets old enough to expire.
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

// One frame of the world with 200 shots, 30 drawn cores and a few effects going off.
void BM_PoolFrame(benchmark::State& state) {
    PoolArena arena(state.range(0) != 0);
    arena.fill(180, 20, 30);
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
}

BENCHMARK(BM_PoolFrame)->ArgName("realTemplates")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Sets up a small scene with the object pools and little else: no waves, spawn points or sound
 * emitters. The constructor resets the static settings, creates the groups and the player,
 * registers templates, and fills the pool's slots while the manager is off; waking it and running
 * one frame makes the pools ready. The destructor takes back the one static pointer, so scenes
 * should follow one another and not overlap.
 */
#pragma once

#include "arena/ObjPool.h"
#include "arena/SelfDeactive.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "state/DataHolder.h"

#include <string>

namespace skytest {

// Counts the lives of a pooled test object.
class LifeCounter : public sky::Component {
public:
    // A newly built object that has been activated once shows 1 here; one taken again from its
    // pool shows 2.
    int enables = 0;
    int disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

// The pools on "Game_Manager" with the three groups, a character stand-in and small code
// templates: tagged shots and cores, effects that switch themselves off, counting robots.
struct PoolScene {
    static constexpr float kEffectTime = 3.5f;
    static constexpr float kFrame = 1.0f / 60.0f;

    sky::World world;
    skylorn::ObjPool* pool = nullptr;
    skylorn::InGame_Navigation* navigation = nullptr;
    sky::SceneObject* player = nullptr;

    PoolScene() {
        skylorn::DataHolder::op_Options = {};
        skylorn::DataHolder::op_Settings = {0, 0, 10, 10, 0, 0, 2};
        // Control is on from the start here, while ArenaScene starts with it off.
        skylorn::DataHolder::CanControl(true);
        world.createObject("group_robots");
        world.createObject("group_shoots");
        world.createObject("group_itens_fx");
        player = &world.createObject("player");
        player->transform().setPosition({30.0f, 0.0f, 20.0f});
        skylorn::DataHolder::player01 = player;

        addTemplate("obj_shootball_01", "bullet", false);
        addTemplate("obj_shootball_02", "bullet", false);
        addTemplate("fx_shootDeath", "Untagged", true);
        addTemplate("fx_botFall", "Untagged", true);
        addTemplate("fx_botExplosion", "Untagged", true);
        addTemplate("obj_coreBall", "powerUp", false);
        addTemplate("fx_coreDeath", "Untagged", true);
        for (int type = 1; type <= 5; ++type) {
            addTemplate("bot_0" + std::to_string(type), "bot", false);
        }

        sky::SceneObject& manager = world.createObject("Game_Manager");
        // Holds the two components back until the slots below are filled, so the pools do not wake
        // to empty ones.
        manager.setActive(false);
        navigation = &manager.addComponent<skylorn::InGame_Navigation>();
        pool = &manager.addComponent<skylorn::ObjPool>();
        // Must follow the slot order of objToSpawn, with the robots last and in order of type.
        const char* names[] = {"obj_shootball_01", "obj_shootball_02", "fx_shootDeath",
                               "fx_botFall",       "fx_botExplosion",  "obj_coreBall",
                               "fx_coreDeath",     "bot_01",           "bot_02",
                               "bot_03",           "bot_04",           "bot_05"};
        for (std::size_t i = 0; i < pool->objToSpawn.size(); ++i) {
            pool->objToSpawn[i] = &world.templateNamed(names[i]);
        }
        manager.setActive(true);
        // A length of zero runs that frame without using up game time.
        world.step(0.0f); // the pools' first frame
    }

    // The player is destroyed with the world, so the static pointer must not outlive it.
    ~PoolScene() { skylorn::DataHolder::player01 = nullptr; }

    void advance(float seconds) { world.advance(seconds, kFrame); }

    sky::SceneObject& group(const char* name) const { return world.object(name); }

private:
    void addTemplate(std::string name, std::string tag, bool effect) {
        // Captures by value, since the builder runs whenever a pool needs a new object, long after
        // this call has returned. Without SelfDeactive, shots, cores and robots stay active until
        // a test switches them off.
        world.addTemplate({name, [tag, effect](sky::SceneObject& root) {
                               root.setTag(tag);
                               root.addComponent<LifeCounter>();
                               if (effect) {
                                   root.addComponent<skylorn::SelfDeactive>().timeToDeactive =
                                       kEffectTime;
                               }
                           }});
    }
};

} // namespace skytest

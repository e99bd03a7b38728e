#include "app/web/browser_loop.h"

#include "app/app_loop.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/MainMenu_Navigation.h"
#include "platform/key_value_store.h"
#include "player/Controls.h"
#include "state/DataHolder.h"
#include "state/StoredProgress.h"

#include <nlohmann/json.hpp>

#include <emscripten.h>

#include <cstdio>
#include <memory>

namespace skylorn {

namespace {

AppLoop* g_running = nullptr; // the run the page looks into

// The page shows the end of a run (an error, or the quit a script asked for) in its own words.
void tellThePage(int exitCode) {
    EM_ASM(
        {
            if (Module.onGameEnded)
                Module.onGameEnded($0);
        },
        exitCode);
}

void browserFrame(void* state) {
    auto* loop = static_cast<AppLoop*>(state);
    if (const std::optional<int> exitCode = loop->frame()) {
        emscripten_cancel_main_loop();
        g_running = nullptr;
        delete loop; // the world with it: the store is closed, its last write kept
        tellThePage(*exitCode);
    }
}

} // namespace

int runInBrowser(CommandLine options) {
    auto loop = std::make_unique<AppLoop>(std::move(options), stdout, stderr);
    if (const std::optional<int> failed = loop->start()) {
        tellThePage(*failed);
        return *failed;
    }
    // Not simulating an endless loop: main returns, and the loop lives on the heap.
    g_running = loop.get();
    emscripten_set_main_loop_arg(browserFrame, loop.release(), 0, false);
    return 0;
}

namespace {

// What the game shows, for the page's tests to wait on: the scene, the panel up, whether the
// round runs, and where the character stands.
std::string browserProbe(sky::World& world) {
    nlohmann::json probe = {
        {"scene", world.sceneName()},          {"seconds", world.elapsedTime()},
        {"paused", DataHolder::GamePaused()},  {"gameOver", DataHolder::GameOver()},
        {"playing", DataHolder::CanControl()}, {"settings", DataHolder::op_Settings}};
    if (const sky::KeyValueStore* store = world.platform().store.get()) {
        probe["best"] = store->getInt(StoredProgress::NormalScoreKey(0));
    }
    Menu_Navigation* nav = nullptr;
    if (sky::SceneObject* manager = world.find("Game_Manager")) {
        nav = manager->getComponent<InGame_Navigation>();
    } else if (sky::SceneObject* menu = world.find("Menu_Manager")) {
        nav = menu->getComponent<MainMenu_Navigation>();
    }
    if (nav) {
        probe["panel"] = nav->menuID;
        probe["settled"] = !nav->navigating && !nav->changingMenu && !nav->Flying();
    }
    if (sky::SceneObject* character = world.findWithTag("Player")) {
        const sky::Vec3 at = character->transform().position();
        probe["character"] = {at.x, at.z};
    }
    return probe.dump();
}

} // namespace

} // namespace skylorn

extern "C" EMSCRIPTEN_KEEPALIVE const char* skylorn_probe() {
    static std::string text;
    sky::World* world = skylorn::g_running ? skylorn::g_running->world() : nullptr;
    text = world ? skylorn::browserProbe(*world) : std::string("null");
    return text.c_str();
}

// The page asks for the motion events iOS keeps back until allowed, during a tap, and only
// once the player steers by tilting.
extern "C" EMSCRIPTEN_KEEPALIVE int skylorn_tilt_chosen() {
    return skylorn::DataHolder::op_Settings[4] == skylorn::Controls::Tilt ? 1 : 0;
}

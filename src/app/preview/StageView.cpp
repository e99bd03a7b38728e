/*
 * Builds a scene for looking at stages and characters without starting a round. The text is parsed
 * into a View, the templates are loaded, the manager and its groups are created, then the stage
 * and a camera go in, followed by one character or a row of them. The order matters: instantiating
 * needs the templates, and the stage's pieces look up the manager while they are being placed.
 */
#include "app/preview/StageView.h"

#include "arena/ObjPool.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_layers.h"
#include "arena_control/InGame_Navigation.h"
#include "core/log.h"
#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "scenes/GameComponents.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace skylorn {

namespace {

using sky::SceneObject;
using sky::Vec3;

constexpr Vec3 kStart{30.0f, 0.76f, 20.0f};
constexpr Vec3 kRoundCamera{30.0f, 26.2f, 5.0f}; // the follow's pose at the start
constexpr int kCharacters = 8;
constexpr std::string_view kAbduction = "char_abduct";

struct View {
    int stage = 1;
    int character = 1;
    bool intro = false;
    bool lineUp = false;
    bool shield = false;
    std::string clip;
};

// A later word of the same kind replaces an earlier one, so "stage1,stage3" shows stage 3.
View parse(std::string_view text) {
    View view;
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string word(text.substr(0, comma));
        // With no comma left, comma equals text.size(), so the cut is clamped to the whole text
        // and the loop ends.
        text.remove_prefix(std::min(comma + 1, text.size()));
        // Gives the digit after the prefix when it lies in 1 to last, else 0, which the ifs below
        // take as no match. "char3" gives 3; "char9" is out of range and "characters" too long, so
        // both give 0.
        const auto numberAfter = [&word](std::string_view prefix, int last) {
            if (word.size() == prefix.size() + 1 && word.starts_with(prefix) &&
                word.back() >= '1' && word.back() <= char('0' + last)) {
                return word.back() - '0';
            }
            return 0;
        };
        if (const int stage = numberAfter("stage", 3)) {
            view.stage = stage;
        } else if (const int character = numberAfter("char", kCharacters)) {
            view.character = character;
        } else if (word == "intro") {
            view.intro = true;
        } else if (word == "shield") {
            view.shield = true;
        } else if (word == "characters") {
            view.lineUp = true;
        } else if (!word.empty()) {
            // Numbers out of range land here too: "stage4" is taken as a clip name and ends in
            // addCharacter()'s warning unless such a clip can be played.
            view.clip = word;
        }
    }
    return view;
}

// Every clip file, the suite's own too.
const sky::ClipLibrary& clips(sky::World& world) {
    return world.clipCache().library(sky::clipFilesIn(world.platform().assetDir / "clips"));
}

void loadContent(sky::World& world) {
    const std::filesystem::path assets = world.platform().assetDir;
    // The first stage stands for the whole set: once its template is in the world, a second view
    // built there skips the load.
    if (world.hasTemplate("stage_01")) {
        return;
    }
    sky::TemplateLoader loader(world, clips(world), GameComponents(), assets);
    loader.loadFile(assets / "templates" / "characters.json");
    loader.loadFile(assets / "templates" / "player_hud.json");
    loader.loadDirectory(assets / "stages");
}

// What the stages' walls and spawn points look for when they are placed.
void addArenaManager(sky::World& world) {
    for (const char* group : {"group_shadows", "group_robots", "group_shoots", "group_itens_fx"}) {
        world.createObject(group);
    }
    SceneObject& manager = world.createObject("Game_Manager");
    // Kept inactive until the three components are on it, so that none becomes active before the
    // others exist.
    manager.setActive(false);
    manager.addComponent<InGame_Navigation>();
    manager.addComponent<ObjPool>();
    manager.addComponent<SpawnPoint_Manager>();
    manager.setActive(true);
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

SceneObject& addCharacter(sky::World& world, int character, Vec3 at, const View& view) {
    const std::string& clip = view.clip;
    SceneObject& root = world.instantiate(world.templateNamed("player01"));
    root.transform().setPosition(at);
    root.transform().setEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    SceneObject& model =
        world.instantiate(world.templateNamed("char_" + twoDigits(character)), &root);
    if (!clip.empty() && !model.component<sky::ClipPlayer>().play(clip)) {
        sky::logWarning("the view names a clip the characters lack: \"" + clip + "\"");
    }
    if (clip == kAbduction) { // with the effects the abduction shows
        model.child("fx_abduct").setActive(true);
        model.child("fx_abduct_beam").setActive(true);
        model.child("obj_AO").setActive(false);
    }
    if (view.shield) {
        world.instantiate(world.templateNamed("shield_bubble"), &root);
    }
    return root;
}

SceneObject& addCamera(sky::World& world) {
    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<sky::Camera>().fieldOfView = 35.0f;
    return camera;
}

} // namespace

void BuildStageView(sky::World& world, std::string_view text) {
    const View view = parse(text);
    loadContent(world);
    addArenaManager(world);
    SetArenaLayerCollisions(world.collision());
    world.instantiate(world.templateNamed("stage_" + twoDigits(view.lineUp ? 1 : view.stage)));
    SceneObject& camera = addCamera(world);

    // The row takes precedence: stage, char and intro words have no effect with it, while a clip
    // or the shield applies to all eight.
    if (view.lineUp) {
        for (int i = 0; i < kCharacters; ++i) {
            // 3.5 is the middle of the indices 0 to 7 and has to follow kCharacters. The row is
            // centred on the start, 1.3 apart: i = 0 stands at x 30 - 4.55 = 25.45 and i = 7 at
            // 34.55.
            addCharacter(world, i + 1, kStart + Vec3(1.3f * (float(i) - 3.5f), 0.0f, 0.0f), view);
        }
        camera.transform().setPosition(kStart + Vec3(0.0f, 2.2f, -10.5f));
        camera.transform().lookAt(kStart + Vec3(0.0f, -0.1f, 0.0f));
        return;
    }
    addCharacter(world, view.character, kStart, view);
    camera.transform().setPosition(kRoundCamera);
    camera.transform().setEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
    if (view.intro) {
        auto& player = camera.addComponent<sky::ClipPlayer>();
        const std::string intro = "cam_intro_stage" + twoDigits(view.stage);
        // The new player has no clips yet, so the introduction is added before it is played by
        // name; stage 2 plays "cam_intro_stage02".
        player.addClip(clips(world).clip(intro));
        player.play(intro);
    }
}

} // namespace skylorn

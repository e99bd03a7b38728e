/*
 * Builds the main menu from its template in one pass. Clips and templates are read first, then the
 * manager is created inactive, its controller is given its texts, tap layers and flight clips, and
 * the showcase stands get their characters. Only when all this is wired is the manager switched
 * on, so its components wake to a finished scene. The quit row is dropped where the platform
 * offers no quit.
 */
#include "scenes/MainMenuScene.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/layer_matrix.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/service_screen_view.h"
#include "hud/IconPulse.h"
#include "menus/AppVersion.h"
#include "menus/Bot_Eye_Title.h"
#include "menus/MainMenu_Navigation.h"
#include "menus/TextSizes.h"
#include "platform/app_display.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "scenes/ArenaMenus.h"
#include "scenes/GameComponents.h"
#include "scenes/StageBaseScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <cstdlib>
#include <optional>
#include <string>

namespace skylorn {

namespace {

using sky::SceneObject;
using sky::World;

constexpr const char* kManagerTemplate = "Menu_Manager";

// The camera's flights and the title robot's clips, read once per world.
const sky::ClipLibrary& MenuClips(World& world) {
    const std::filesystem::path clips = world.platform().assetDir / "clips";
    return world.clipCache().library(
        {clips / "main_menu.json", clips / "title" / "title_robot.json"});
}

// A showcase character: the round's own model on its stand. chars[i] becomes the model's
// skeleton root, under which every renderer takes the locked look.
void PutCharactersOnStands(World& world, MainMenu_Navigation& nav) {
    // Entry 0 is left as it is: the stands start at 1, matching the templates from char_01 on.
    for (std::size_t i = 1; i < nav.chars.size(); ++i) {
        SceneObject& stand = *nav.chars[i];
        SceneObject& model =
            world.instantiate(world.templateNamed("char_0" + std::to_string(i)), &stand);
        model.transform().setLocalPosition(sky::Vec3(0.0f));
        SceneObject* skeleton = model.findChild("joint_root");
        if (!skeleton) {
            sky::contentError("character template \"" + model.name() + "\" has no joint_root");
        }
        // This replaces the stand the loop has just read, so a second run over the same controller
        // would hang models under skeletons instead of stands.
        nav.chars[i] = skeleton;
    }
}

// A system that quits apps its own way has no quit row: the title card loses that row and
// the buttons left move down half a row, so they stay centred on it.
void DropQuitRow(MainMenu_Navigation& nav) {
    // Measured from the first two rows before anything moves. With buttons at 0.2, 0 and -0.2 a
    // row is 0.2; without the last, the others drop by 0.1 to 0.1 and -0.1, centred on 0 again.
    const float row =
        nav.m_Main[0]->transform().localPosition().y - nav.m_Main[1]->transform().localPosition().y;
    SceneObject& title = *nav.m_Menus[MainMenu_Navigation::kTitle];
    for (SceneObject* part : title.children()) {
        if (auto* card = part->getComponent<sky::SpriteRenderer>()) {
            card->size.y -= row;
        }
    }
    for (sky::TextLabel* button : nav.m_Main) {
        sky::Transform& t = button->transform();
        t.setLocalPosition(t.localPosition() - sky::Vec3(0.0f, row * 0.5f, 0.0f));
    }
    // Hidden rather than destroyed, so other pointers to the label stay valid.
    nav.btn_Quit->sceneObject().setActive(false);
    nav.btn_Quit = nullptr;
}

} // namespace

void BuildMainMenuScene(World& world) {
    const auto assets = world.platform().assetDir;
    const sky::ClipLibrary& clips = MenuClips(world);
    // Templates stay with the world, so coming back to the menu skips the file.
    if (!world.hasTemplate(kManagerTemplate)) {
        sky::TemplateLoader loader(world, clips, GameComponents(), assets);
        loader.loadFile(assets / "templates" / "main_menu.json");
    }
    LoadArenaTemplates(world, ArenaClips(world)); // the showcase's characters

    SceneObject& manager = world.instantiateInactive(world.templateNamed(kManagerTemplate));
    auto& nav = manager.component<MainMenu_Navigation>();
    nav.XmlFile = assets / "texts" / "main_menu.xml";
    nav.layerGUI = {sky::layerMask(kLayerGUI), sky::layerMask(kLayerGUIArrows)};
    for (int i = 0; i < Menu_Navigation::kFlightClips; ++i) {
        nav.menuAnim[std::size_t(i)] = "menu_cam_" + std::to_string(i);
    }
    // Done before the manager wakes, since it swaps each stand in chars for a skeleton.
    PutCharactersOnStands(world, nav);
    if (!world.platform().display->offersQuit()) {
        DropQuitRow(nav);
    }
    manager.addComponent<TextSizes>();
    manager.setActive(true);
}

} // namespace skylorn

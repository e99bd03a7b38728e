#include "scenes/MainMenuScene.h"

#include "core/log.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/AppVersion.h"
#include "menus/Bot_Eye_Title.h"
#include "menus/MainMenu_Navigation.h"
#include "menus/TiltHint.h"
#include "platform/app_display.h"
#include "scenes/ArenaMenus.h"
#include "scenes/GameComponents.h"
#include "scenes/MainMenuPreview.h"
#include "scenes/StageBaseScene.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace skylorn {

namespace {

using sky::SceneObject;
using sky::World;

constexpr const char* kManagerTemplate = "Menu_Manager";

// The camera's flights and the title robot's clips, kept for every visit: clip players hold
// pointers into the library.
const sky::ClipLibrary& MenuClips(const std::filesystem::path& assets) {
    static const sky::ClipLibrary clips = [&] {
        sky::ClipLibrary library;
        library.loadFile((assets / "clips" / "main_menu.json").string());
        library.loadFile((assets / "clips" / "title" / "title_robot.json").string());
        return library;
    }();
    return clips;
}

SceneObject& At(SceneObject& root, std::string_view path) {
    SceneObject* found = root.findChild(path);
    if (!found) {
        sky::contentError("template \"Menu_Manager\" has no object \"" + std::string(path) + "\"");
    }
    return *found;
}

template <class T> T& On(SceneObject& root, std::string_view path) {
    return At(root, path).component<T>();
}

std::vector<sky::TextLabel*> Buttons(SceneObject& root, const std::string& panel,
                                     const std::string& name, int count) {
    std::vector<sky::TextLabel*> buttons;
    for (int i = 0; i < count; ++i) {
        buttons.push_back(&On<sky::TextLabel>(root, panel + "/" + name + std::to_string(i)));
    }
    return buttons;
}

void Wire(MainMenu_Navigation& nav, SceneObject& m) {
    const std::string title = "station_title/menu_title";
    const std::string play = "station_play/menu_playMode";
    const std::string stage = "station_stage/menu_stage";
    const std::string settings = "station_lists/menu_settings";
    const std::string power = "station_choices/menu_powerUps";
    const std::string chars = "station_choices/menu_characters";
    const std::string robots = "station_choices/menu_robots";
    const std::string stats = "station_choices/menu_statistics";
    nav.m_Main = Buttons(m, title, "btn_main", 4);
    nav.btn_Quit = &On<sky::TextLabel>(m, title + "/btn_quit");
    nav.m_PlayMode = Buttons(m, play, "btn_playMode", 4);
    nav.m_StageSelect = Buttons(m, stage, "btn_stage", 2);
    nav.m_Settings = Buttons(m, settings, "btn_settings", 8);
    nav.m_Options = Buttons(m, "station_lists/menu_options", "btn_options", 4);
    nav.m_Stats = Buttons(m, "station_lists/menu_scores", "btn_scores", 5);
    nav.m_PowerUps = Buttons(m, power, "btn_powerUps", 2);
    nav.m_Characters = Buttons(m, chars, "btn_characters", 2);
    nav.m_Robots = Buttons(m, robots, "btn_robots", 2);
    nav.m_Statistics = Buttons(m, stats, "btn_statistics", 1);
    nav.m_Ask = Buttons(m, "station_title/menu_quit", "btn_ask", 2);
    nav.m_Text_ops.resize(28);
    nav.m_Text_ops[0] = &On<sky::TextLabel>(m, stage + "/txt_stageName");
    nav.m_Text_ops[1] = &On<sky::TextLabel>(m, stage + "/txt_best");
    for (int r = 0; r < 7; ++r) {
        nav.m_Text_ops[std::size_t(2 + r)] =
            &On<sky::TextLabel>(m, settings + "/txt_setting" + std::to_string(r));
    }
    nav.m_Text_ops[9] = &On<sky::TextLabel>(m, power + "/txt_powerUpName");
    nav.m_Text_ops[10] = &On<sky::TextLabel>(m, power + "/txt_powerUpText");
    for (int t = 0; t < 5; ++t) {
        nav.m_Text_ops[std::size_t(11 + 2 * t)] =
            &On<sky::TextLabel>(m, stats + "/txt_stat" + std::to_string(t + 1) + "_lost");
        nav.m_Text_ops[std::size_t(12 + 2 * t)] =
            &On<sky::TextLabel>(m, stats + "/txt_stat" + std::to_string(t + 1) + "_destroyed");
    }
    for (int i = 0; i < 4; ++i) {
        nav.m_Text_ops[std::size_t(21 + i)] =
            &On<sky::TextLabel>(m, stats + "/txt_statCaption" + std::to_string(i));
    }
    nav.m_Text_ops[25] = nav.m_PlayMode[2];
    nav.m_Text_ops[26] = &On<sky::TextLabel>(m, stage + "/txt_mode");
    nav.m_Text_ops[27] = &On<sky::TextLabel>(m, "station_title/menu_quit/txt_quitQuestion");
    nav.m_Icons.resize(16);
    nav.m_Icons[0] = &On<sky::SpriteRenderer>(m, play + "/bar_service/icon_service");
    nav.m_Icons[1] = &On<sky::SpriteRenderer>(m, play + "/icon_playedToday");
    nav.m_Icons[2] = &On<sky::SpriteRenderer>(m, stage + "/icon_stage");
    nav.m_Icons[3] = &On<sky::SpriteRenderer>(m, power + "/icon_powerUpMarker");
    nav.m_Icons[4] = &On<sky::SpriteRenderer>(m, chars + "/icon_charLock");
    nav.m_Icons[5] = &On<sky::SpriteRenderer>(m, robots + "/icon_skinMarker");
    for (int p = 0; p < 5; ++p) {
        nav.m_Icons[std::size_t(6 + p)] =
            &On<sky::SpriteRenderer>(m, power + "/icon_powerUp" + std::to_string(p));
        nav.m_Icons[std::size_t(11 + p)] =
            &On<sky::SpriteRenderer>(m, robots + "/icon_skin" + std::to_string(p));
    }
    const char* bars[] = {"bar_signInShade", "bar_loading",    "bar_status",    "bar_cover",
                          "bar_syncShade",   "bar_syncStatus", "bar_scoresHint"};
    for (const char* bar : bars) {
        nav.m_Bars.push_back(&At(m, std::string("Main Camera/menu_bars/") + bar));
    }
    nav.m_Bars.push_back(&At(m, play + "/bar_service"));
    nav.m_Bars.push_back(&At(m, "station_title/bar_wordmark"));
    const char* panels[] = {"station_title/menu_title",        "station_play/menu_playMode",
                            "station_stage/menu_stage",        "station_lists/menu_settings",
                            "station_lists/menu_options",      "station_choices/menu_powerUps",
                            "station_choices/menu_characters", "station_choices/menu_robots",
                            "station_lists/menu_scores",       "station_choices/menu_statistics",
                            "station_info/menu_info",          "Main Camera/btn_info",
                            "station_title/menu_quit"};
    for (const char* panel : panels) {
        nav.m_Menus.push_back(&At(m, panel));
    }
    const auto pair = [&](const std::string& parent, int n) {
        SceneObject& p = At(m, parent);
        int seen = 0;
        for (SceneObject* c : p.children()) {
            if (c->name() == "arrow_left" || c->name() == "arrow_right") {
                if (seen / 2 == n) {
                    nav.m_Arrows.push_back(&c->component<sky::BoxCollider>());
                }
                ++seen;
            }
        }
    };
    pair(settings, 0);
    pair(stage, 0);
    for (int r = 1; r < 6; ++r) {
        pair(settings, r);
    }
    pair(power, 0);
    pair(chars, 0);
    pair(robots, 0);
    nav.m_Pointer = &At(m, title + "/pointer");
    nav.chars[0] = &At(m, chars + "/char_random");
    for (int i = 1; i <= 8; ++i) {
        nav.chars[std::size_t(i)] = &At(m, chars + "/char_stand" + std::to_string(i));
    }
    nav.botAnim = &On<sky::ClipPlayer>(m, "bot_title");
    nav.camAnim = &On<sky::ClipPlayer>(m, "Main Camera");
    nav.c_audioS_GUI = &On<sky::SoundEmitter>(m, "Main Camera/GUI_Audio");
    nav.btn_PrivatePolicy = &At(m, "station_info/menu_info/btn_privacyPolicy");
    nav.tiltHint = &On<sky::TextLabel>(m, settings + "/txt_tiltHint");
    nav.sortLayer1 = {nav.m_Icons[0]};
    nav.sortLayer2 = {nav.m_Icons[3], nav.m_Icons[5]};
    At(m, settings).component<TiltHint>().hint = nav.tiltHint;
    At(m, "station_info/menu_info").component<AppVersion>().versionText =
        &On<sky::TextLabel>(m, "station_info/menu_info/txt_version");
    SceneObject& eye = At(m, "bot_title/joint_lift/joint_body/joint_head/eye");
    eye.component<Bot_Eye_Title>().flareParticle = &eye.component<sky::ParticleSystem>();
    const auto texture = [&](const std::string& file) {
        return sky::Texture::fromFile(m.world().platform().assetDir / "textures" / file,
                                      sky::TextureWrap::Clamp);
    };
    nav.sprites.resize(9);
    for (int s = 0; s < 3; ++s) {
        nav.sprites[std::size_t(s)] = texture("stage_picture" + std::to_string(s + 1) + ".png");
    }
    nav.sprites[8] = texture("icon_lock.png");
    for (int k = 0; k < 5; ++k) {
        nav.botTextures.push_back(texture("robot_skin" + std::to_string(k) + ".png"));
    }
    auto locked = sky::Material::create("Customizado/Toon Bump Specular");
    locked->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    locked->setFloat(sky::Material::kShininess, 0.3f);
    locked->setMainTexture(texture("character_locked.png"));
    auto robot = At(m, robots + "/robot_showcase/joint_body")
                     .component<sky::MeshRenderer>()
                     .sharedMaterial();
    nav.materials = {locked, locked, robot};
    nav.botTextures[0] = robot->mainTexture();
}

// A showcase character: the round's own model on its stand. chars[i] becomes the model's
// skeleton root, under which every renderer takes the locked look.
void PutCharactersOnStands(World& world, MainMenu_Navigation& nav) {
    for (std::size_t i = 1; i < nav.chars.size(); ++i) {
        SceneObject& stand = *nav.chars[i];
        SceneObject& model =
            world.instantiate(world.templateNamed("char_0" + std::to_string(i)), &stand);
        model.transform().setLocalPosition(sky::Vec3(0.0f));
        SceneObject* skeleton = model.findChild("joint_root");
        if (!skeleton) {
            sky::contentError("character template \"" + model.name() + "\" has no joint_root");
        }
        nav.chars[i] = skeleton;
    }
}

// A system that quits apps its own way has no quit row: the title card loses that row and
// the buttons left move down half a row, so they stay centred on it.
void DropQuitRow(MainMenu_Navigation& nav) {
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
    nav.btn_Quit->sceneObject().setActive(false);
    nav.btn_Quit = nullptr;
}

} // namespace

void BuildMainMenuScene(World& world) {
    const auto assets = world.platform().assetDir;
    const sky::ClipLibrary& clips = MenuClips(assets);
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
    Wire(nav, manager);
    PutCharactersOnStands(world, nav);
    if (!world.platform().display->offersQuit()) {
        DropQuitRow(nav);
    }
    manager.setActive(true);

    if (const char* chosen = std::getenv("SKYLORN_MAIN_PANEL")) {
        const std::optional<int> panel = MainMenuPreview::Parse(chosen);
        if (!panel) {
            sky::logWarning(std::string("SKYLORN_MAIN_PANEL=") + chosen +
                            " names no main-menu panel (\"0\" to \"10\", or \"12\")");
        }
        auto& preview = manager.addComponent<MainMenuPreview>();
        preview.panel = panel.value_or(MainMenu_Navigation::kTitle);
        preview.nav = &nav;
    }
}

} // namespace skylorn

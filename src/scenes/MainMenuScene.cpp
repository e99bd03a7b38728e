#include "scenes/MainMenuScene.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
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
#include "menus/TiltHint.h"
#include "menus/unlock_model_rotation.h"
#include "platform/app_display.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "scenes/ArenaMenus.h"
#include "scenes/GameComponents.h"
#include "scenes/PanelWidgets.h"
#include "scenes/StageBaseScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skylorn {

namespace {

using sky::Color;
using sky::Material;
using sky::Mesh;
using sky::SceneObject;
using sky::TextLabel;
using sky::Texture;
using sky::Vec2;
using sky::Vec3;
using sky::World;

constexpr const char* kToon = "Customizado/Toon Bump Specular";
constexpr const char* kUnlit = "Customizado/BG_Unlit_texture_color";
constexpr const char* kManagerTemplate = "Menu_Manager";
constexpr float kFieldOfView = 50.0f;
constexpr float kPitch = 8.0f;

// Where the camera rests for each panel; the flights in the clip file join them.
constexpr Vec3 kTitleStation{0.0f, 2.2f, -8.0f};
constexpr Vec3 kPlayStation{-14.0f, 2.2f, -8.0f};
constexpr Vec3 kStageStation{-28.0f, 2.2f, -8.0f};
constexpr Vec3 kListsStation{14.0f, 2.2f, -8.0f};  // settings, options, scores
constexpr Vec3 kChoiceStation{28.0f, 2.2f, -8.0f}; // power-up, character, skin, statistics
constexpr Vec3 kInfoStation{0.0f, 13.0f, -8.0f};
constexpr Vec3 kOpeningStation{0.0f, 9.0f, -21.0f}; // where the opening flight starts

// Panel units: the view runs from -1 to 1 in height, at least -1.33 to 1.33 across.
constexpr float kButtonSize = 0.085f;
constexpr float kValueSize = 0.075f;
constexpr float kCaptionSize = 0.1f;
constexpr float kHintSize = 0.06f;
constexpr float kRowStep = 0.18f;
constexpr float kButtonWidth = 1.1f;
constexpr Color kInk{0.13f, 0.17f, 0.36f, 1.0f};
constexpr Color kValueInk{0.85f, 0.35f, 0.08f, 1.0f};
constexpr Color kCard{1.0f, 0.97f, 0.88f, 0.96f};
constexpr Color kCardRim{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kShade{0.08f, 0.12f, 0.3f, 0.75f};

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

std::uint8_t channel(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::shared_ptr<const Texture> paint(std::string name, int width, int height,
                                     const std::function<Color(float u, float v)>& colourAt) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c =
                colourAt((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            rgba.insert(rgba.end(), {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
        }
    }
    return Texture::fromPixels(std::move(name), width, height, std::move(rgba),
                               sky::TextureWrap::Clamp);
}

// A card with round corners; a tinted one a little larger behind it makes the rim.
std::shared_ptr<const Texture> roundCard() {
    static const auto card = paint("menu_card", 128, 128, [](float u, float v) {
        const float r = 0.16f;
        const float dx = std::max({r - u, u - (1.0f - r), 0.0f});
        const float dy = std::max({r - v, v - (1.0f - r), 0.0f});
        const float outside = std::hypot(dx, dy) / r; // 1 at the rounded edge
        return Color{1.0f, 1.0f, 1.0f, sky::clamp01((1.0f - outside) * 12.0f)};
    });
    return card;
}

// A round light with a soft halo.
std::shared_ptr<const Texture> roundLight() {
    static const auto light = paint("menu_light", 64, 64, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float core = sky::clamp01((0.62f - r) * 14.0f);
        const float halo = sky::clamp01(1.0f - r) * 0.45f;
        return Color{1.0f, 1.0f, 1.0f, std::max(core, halo)};
    });
    return light;
}

std::shared_ptr<const Texture> meadow() {
    static const auto tiles = paint("menu_meadow", 64, 64, [](float u, float v) {
        const bool light = (u < 0.5f) != (v < 0.5f);
        return light ? rgb(0.62f, 0.86f, 0.46f) : rgb(0.52f, 0.79f, 0.40f);
    });
    return tiles;
}

std::shared_ptr<const Texture> skyGradient() {
    static const auto gradient = paint("menu_sky", 4, 64, [](float, float v) {
        const Color top = rgb(0.32f, 0.58f, 0.96f);
        const Color horizon = rgb(0.88f, 0.95f, 1.0f);
        const float t = std::pow(v, 1.5f);
        return rgb(sky::lerp(top.r, horizon.r, t), sky::lerp(top.g, horizon.g, t),
                   sky::lerp(top.b, horizon.b, t));
    });
    return gradient;
}

// The camera's flights and the title robot's clips, read once per world.
const sky::ClipLibrary& MenuClips(World& world) {
    const std::filesystem::path clips = world.platform().assetDir / "clips";
    return world.clipCache().library(
        {clips / "main_menu.json", clips / "title" / "title_robot.json"});
}

constexpr PanelStyle kMainPanels{kButtonSize, kRowStep, kButtonWidth, kInk, 5};

class Builder : public PanelWidgets {
public:
    Builder(World& world, MainMenu_Navigation& nav)
        : PanelWidgets(world, kMainPanels), m_nav(nav),
          m_textures(world.platform().assetDir / "textures") {}

    MainMenu_Navigation& nav() { return m_nav; }

    std::shared_ptr<const Texture> texture(const std::string& file) {
        return Texture::fromFile(m_textures / file, sky::TextureWrap::Clamp);
    }

    std::shared_ptr<Material> toon(Color colour, float shininess = 0.5f,
                                   std::shared_ptr<const Texture> picture = {}) {
        auto material = Material::create(kToon);
        material->setColour(colour);
        material->setFloat(Material::kShininess, shininess);
        if (picture) {
            material->setMainTexture(std::move(picture));
        }
        return material;
    }

    std::shared_ptr<Material> unlit(Color colour, std::shared_ptr<const Texture> picture = {}) {
        auto material = Material::create(kUnlit);
        material->setColour(colour);
        if (picture) {
            material->setMainTexture(std::move(picture));
        }
        return material;
    }

    SceneObject& part(std::string name, SceneObject* parent, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> material, Vec3 position, Vec3 euler = Vec3(0.0f)) {
        SceneObject& o = world().createObject(std::move(name), parent);
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(euler);
        o.addComponent<sky::MeshRenderer>(std::move(mesh), std::move(material));
        return o;
    }

    // The camera's pose at a station, with a panel root in front of it whose units are the
    // view's half-height.
    SceneObject& station(std::string name, Vec3 at) {
        SceneObject& s = world().createObject(std::move(name));
        s.transform().setPosition(at);
        s.transform().setRotation(sky::euler(kPitch, 0.0f, 0.0f));
        return s;
    }

    SceneObject& panel(SceneObject& station, std::string name, Vec2 card, Vec2 at = Vec2(0.0f)) {
        SceneObject& p = world().createObject(std::move(name), &station);
        p.transform().setLocalPosition({at, 1.0f / std::tan(glm::radians(kFieldOfView) * 0.5f)});
        if (card.x > 0.0f) {
            backing(p, card, Vec2(0.0f), kCard);
        }
        p.setActive(false);
        return p;
    }

    sky::SpriteRenderer& backing(SceneObject& parent, Vec2 size, Vec2 at, Color colour,
                                 int order = -2) {
        SceneObject& rim = world().createObject("card_rim", &parent);
        rim.transform().setLocalPosition({at, 0.06f});
        auto& rimSprite = rim.addComponent<sky::SpriteRenderer>(roundCard(), size);
        rimSprite.colour = kCardRim;
        rimSprite.sortingOrder = order;
        SceneObject& face = world().createObject("card", &parent);
        face.transform().setLocalPosition({at, 0.05f});
        auto& sprite = face.addComponent<sky::SpriteRenderer>(roundCard(), size - Vec2(0.045f));
        sprite.colour = colour;
        sprite.sortingOrder = order + 1;
        return sprite;
    }

    // A pair of arrows, appended to the controller's list: left lowers, right raises.
    void arrows(SceneObject& parent, float left, float right, float y) {
        for (const bool raise : {false, true}) {
            TextLabel& text =
                label(parent, raise ? "arrow_right" : "arrow_left", {raise ? right : left, y},
                      kValueSize * 1.2f, sky::TextAnchor::MiddleCentre, kValueInk);
            text.setText(raise ? "▶" : "◀");
            m_nav.m_Arrows.push_back(
                &tappable(text.sceneObject(), {0.17f, 0.17f}, 0.0f, kLayerGUIArrows));
        }
    }

    sky::SpriteRenderer& icon(SceneObject& parent, std::string name, Vec2 at, float size,
                              std::shared_ptr<const Texture> picture, int order = 3) {
        SceneObject& o = world().createObject(std::move(name), &parent);
        o.transform().setLocalPosition({at, 0.0f});
        auto& sprite = o.addComponent<sky::SpriteRenderer>(std::move(picture), Vec2(size));
        sprite.colour = kWhite;
        sprite.sortingOrder = order;
        return sprite;
    }

    // A status bar over the view: its text on the bar, a backing strip behind when asked.
    SceneObject& bar(SceneObject& overlay, std::string name, Vec2 at, float size, Vec2 strip,
                     Color ink = kWhite) {
        TextLabel& text =
            label(overlay, std::move(name), at, size, sky::TextAnchor::MiddleCentre, ink);
        text.sortingOrder = 42;
        if (strip.x > 0.0f) {
            SceneObject& back = world().createObject("bar_strip", &text.sceneObject());
            back.transform().setLocalPosition({0.0f, 0.0f, 0.02f});
            auto& sprite = back.addComponent<sky::SpriteRenderer>(roundCard(), strip);
            sprite.colour = kShade;
            sprite.sortingOrder = 41;
        }
        return text.sceneObject();
    }

private:
    MainMenu_Navigation& m_nav;
    std::filesystem::path m_textures;
};

void AddLook(World& world) {
    sky::RenderSettings& look = world.render().settings();
    look.fog = true;
    look.fogColour = rgb(0.84f, 0.93f, 1.0f);
    look.fogStart = 20.0f;
    look.fogEnd = 70.0f;
    look.ambientLight = rgb(0.52f, 0.54f, 0.62f);
    look.clearColour = look.fogColour;
    SceneObject& sun = world.createObject("Directional Light");
    sun.transform().setRotation(sky::euler(50.0f, -30.0f, 0.0f));
    auto& light = sun.addComponent<sky::Light>();
    light.colour = rgb(1.0f, 0.96f, 0.88f);
    light.intensity = 1.1f;
}

void AddMeadow(Builder& b) {
    auto floor = b.toon(kWhite, 0.1f, meadow());
    floor->setTextureScale(Material::kMainTexture, Vec2(24.0f, 10.0f));
    b.part("menu_floor", nullptr, Mesh::plane(Vec2(120.0f, 50.0f), 8), floor,
           Vec3(0.0f, 0.0f, 8.0f))
        .component<sky::MeshRenderer>()
        .setCastShadows(false);
    b.part("bg_sky", nullptr, Mesh::plane(Vec2(220.0f, 90.0f)), b.unlit(kWhite, skyGradient()),
           Vec3(0.0f, 30.0f, 48.0f), Vec3(-90.0f, 0.0f, 0.0f))
        .component<sky::MeshRenderer>()
        .setCastShadows(false);
    auto hill = Mesh::cone(10.0f, 8.0f, 7);
    const Color hills[] = {rgb(0.55f, 0.74f, 0.88f), rgb(0.64f, 0.80f, 0.92f)};
    for (int i = 0; i < 9; ++i) {
        b.part("bg_hill", nullptr, hill, b.unlit(hills[i % 2]),
               Vec3(-44.0f + float(i) * 11.0f, 3.0f, 34.0f + float(i % 2) * 5.0f),
               Vec3(0.0f, float(i) * 23.0f, 0.0f))
            .component<sky::MeshRenderer>()
            .setCastShadows(false);
    }
    // Toy blocks dotted about, so every flight passes something.
    auto block = Mesh::roundedBox(Vec3(1.2f), 0.25f);
    const Color blocks[] = {rgb(1.0f, 0.5f, 0.35f), rgb(0.4f, 0.65f, 1.0f), rgb(1.0f, 0.82f, 0.3f),
                            rgb(0.7f, 0.5f, 1.0f)};
    for (int i = 0; i < 12; ++i) {
        const float x = -33.0f + float(i) * 6.0f;
        b.part("toy_block", nullptr, block, b.toon(blocks[i % 4], 0.6f),
               Vec3(x, 0.6f, 6.0f + float((i * 7) % 5)), Vec3(0.0f, float(i) * 37.0f, 0.0f));
    }
}

// The title robot: a round-bodied walker that rises out of the meadow, with one eye whose
// flare follows where the head looks.
SceneObject& AddTitleRobot(Builder& b, const sky::ClipLibrary& clips) {
    SceneObject& root = b.world().createObject("bot_title");
    root.transform().setRotation(sky::euler(0.0f, 195.0f, 0.0f));
    auto shell = b.toon(rgb(1.0f, 0.5f, 0.28f), 0.7f);
    auto dark = b.toon(rgb(0.22f, 0.23f, 0.3f), 0.4f);
    // The clips lift this joint, so the robot rises where the scene stands it.
    SceneObject& lift = b.world().createObject("joint_lift", &root);
    SceneObject& body = b.part("joint_body", &lift, Mesh::roundedBox(Vec3(1.5f, 1.2f, 1.3f), 0.4f),
                               shell, Vec3(0.0f, 1.0f, 0.0f));
    for (const float side : {-0.45f, 0.45f}) {
        b.part("leg", &lift, Mesh::cylinder(0.15f, 0.6f, 10), dark, Vec3(side, 0.3f, 0.0f));
        b.part("foot", &lift, Mesh::roundedBox(Vec3(0.45f, 0.2f, 0.6f), 0.08f), shell,
               Vec3(side, 0.1f, 0.1f));
    }
    // The head's rest turn is half a circle, so its eye faces front at 180 degrees.
    SceneObject& head = b.part("joint_head", &body, Mesh::sphere(0.62f, 16, 12),
                               b.toon(rgb(1.0f, 0.86f, 0.35f), 0.8f), Vec3(0.0f, 0.95f, 0.0f),
                               Vec3(0.0f, 180.0f, 0.0f));
    b.part("antenna", &head, Mesh::cylinder(0.04f, 0.5f, 8), dark, Vec3(0.0f, 0.75f, 0.0f));
    b.part("antenna_tip", &head, Mesh::sphere(0.12f), b.unlit(rgb(1.0f, 0.3f, 0.35f)),
           Vec3(0.0f, 1.02f, 0.0f));
    SceneObject& eye = b.part("eye", &head, Mesh::sphere(0.26f), b.unlit(rgb(0.95f, 1.0f, 1.0f)),
                              Vec3(0.0f, 0.05f, -0.5f));
    b.part("pupil", &eye, Mesh::sphere(0.13f), b.unlit(rgb(0.1f, 0.75f, 1.0f)),
           Vec3(0.0f, 0.0f, -0.18f));
    auto& flare = eye.addComponent<sky::ParticleSystem>();
    flare.startSize = 0.9f;
    flare.startSpeed = 0.05f;
    flare.startLifetime = 0.4f;
    flare.emissionRate = 30.0f;
    flare.shape = sky::EmitterShape::Sphere;
    flare.shapeRadius = 0.02f;
    flare.endSizeFactor = 1.6f;
    flare.simulationSpace = sky::SimulationSpace::Local;
    flare.texture = b.texture("particle_glow.png");
    flare.setMaxParticles(16);
    auto& flareControl = eye.addComponent<Bot_Eye_Title>();
    flareControl.flareParticle = &flare;
    flareControl.angles = {90, 270};

    auto& anim = root.addComponent<sky::ClipPlayer>();
    for (const char* clip :
         {"bot_01_rising", "bot_01_stand_01", "bot_01_stand_02", "bot_01_stand_03"}) {
        anim.addClip(clips.clip(clip));
    }
    anim.setPlayAutomatically(false);
    root.transform().setLocalPosition(Vec3(2.6f, 0.0f, 0.0f));
    // Below the meadow until it rises with the opening flight.
    lift.transform().setLocalPosition(Vec3(0.0f, -3.6f, 0.0f));
    return root;
}

// A showcase character: the round's own model, turning on a stand. chars[i] is the model's
// skeleton root, under which every renderer takes the locked look.
SceneObject& AddCharacter(Builder& b, SceneObject& parent, int index) {
    SceneObject& stand = b.world().createObject("char_stand", &parent);
    stand.transform().setLocalPosition({1.3f, -0.45f, 0.4f});
    stand.transform().setLocalRotation(sky::euler(0.0f, 180.0f, 0.0f));
    stand.transform().setLocalScale(Vec3(0.62f));
    stand.addComponent<unlock_model_rotation>().rotationSpeed = 40.0f;
    World& world = b.world();
    SceneObject& model =
        world.instantiate(world.templateNamed("char_0" + std::to_string(index)), &stand);
    model.transform().setLocalPosition(Vec3(0.0f));
    SceneObject* skeleton = model.findChild("joint_root");
    if (!skeleton) {
        sky::contentError("character template \"" + model.name() + "\" has no joint_root");
    }
    return *skeleton;
}

void AddCharacterShowcase(Builder& b, SceneObject& panel) {
    MainMenu_Navigation& nav = b.nav();
    TextLabel& random = b.label(panel, "char_random", {1.3f, -0.1f}, 0.6f,
                                sky::TextAnchor::MiddleCentre, kValueInk);
    random.setText("?");
    random.sortingOrder = 4;
    nav.chars[0] = &random.sceneObject();
    for (int i = 1; i <= 8; ++i) {
        nav.chars[std::size_t(i)] = &AddCharacter(b, panel, i);
    }
}

void AddRobotShowcase(Builder& b, SceneObject& panel) {
    MainMenu_Navigation& nav = b.nav();
    SceneObject& robot = b.world().createObject("robot_showcase", &panel);
    robot.transform().setLocalPosition({1.3f, -0.55f, 0.4f});
    robot.transform().setLocalScale(Vec3(0.34f));
    robot.addComponent<unlock_model_rotation>().rotationSpeed = 40.0f;
    auto shell = nav.materials[2];
    auto dark = b.toon(rgb(0.22f, 0.23f, 0.3f), 0.4f);
    SceneObject& body = b.part("joint_body", &robot, Mesh::roundedBox(Vec3(1.5f, 1.2f, 1.3f), 0.4f),
                               shell, Vec3(0.0f, 1.0f, 0.0f));
    b.part("joint_head", &body, Mesh::sphere(0.6f, 16, 12), shell, Vec3(0.0f, 0.95f, 0.0f));
    b.part("eye", &body, Mesh::sphere(0.24f), b.unlit(rgb(0.95f, 1.0f, 1.0f)),
           Vec3(0.0f, 1.0f, -0.5f));
    for (const float side : {-0.45f, 0.45f}) {
        b.part("leg", &robot, Mesh::cylinder(0.15f, 0.6f, 10), dark, Vec3(side, 0.3f, 0.0f));
        b.part("foot", &robot, Mesh::roundedBox(Vec3(0.45f, 0.2f, 0.6f), 0.08f), shell,
               Vec3(side, 0.1f, -0.1f));
    }
}

// 12: the quit question, standing where the title card stands.
SceneObject& AddQuitQuestion(Builder& b, SceneObject& titleStation, Vec2 card, Vec2 at) {
    MainMenu_Navigation& nav = b.nav();
    SceneObject& quit = b.panel(titleStation, "menu_quit", card, at);
    nav.m_Text_ops[27] = &b.label(quit, "txt_quitQuestion", {0.0f, 0.18f}, kButtonSize,
                                  sky::TextAnchor::MiddleCentre, kValueInk);
    nav.m_Ask = b.column(quit, "btn_ask", 2, -0.25f, -0.02f);
    return quit;
}

SceneObject& AddPanels(Builder& b, SceneObject& camera) {
    MainMenu_Navigation& nav = b.nav();
    const bool quits = b.world().platform().display->offersQuit();
    nav.m_Text_ops.resize(28);
    nav.m_Icons.resize(16);
    const float left = -1.2f;

    SceneObject& titleStation = b.station("station_title", kTitleStation);
    SceneObject& playStation = b.station("station_play", kPlayStation);
    SceneObject& stageStation = b.station("station_stage", kStageStation);
    SceneObject& listsStation = b.station("station_lists", kListsStation);
    SceneObject& choiceStation = b.station("station_choices", kChoiceStation);
    SceneObject& infoStation = b.station("station_info", kInfoStation);

    // 0: the title, beside the robot; a desktop's has a fifth row to quit.
    const Vec2 titleCard{1.25f, quits ? 1.13f : 0.95f};
    const Vec2 titleAt{-0.75f, -0.2f};
    const float titleTop = quits ? 0.36f : 0.27f;
    SceneObject& title = b.panel(titleStation, "menu_title", titleCard, titleAt);
    nav.m_Main = b.column(title, "btn_main", 4, -0.42f, titleTop);
    if (quits) {
        nav.btn_Quit = &b.button(title, "btn_quit", {-0.42f, titleTop - 4.0f * kRowStep});
    }

    // 1: play mode, with the played-today mark and the service light.
    SceneObject& play = b.panel(playStation, "menu_playMode", {1.7f, 1.0f});
    nav.m_PlayMode = b.column(play, "btn_playMode", 4, -0.62f, 0.27f);
    nav.m_Text_ops[25] = nav.m_PlayMode[2];
    nav.m_Icons[1] = &b.icon(play, "icon_playedToday", {-0.73f, 0.27f - kRowStep}, 0.11f,
                             b.texture("icon_check.png"));
    SceneObject& serviceBar = b.world().createObject("bar_service", &play);
    nav.m_Icons[0] = &b.icon(serviceBar, "icon_service", {-0.73f, 0.27f - 2.0f * kRowStep}, 1.0f,
                             roundLight(), 4);
    nav.m_Icons[0]->transform().setLocalScale(Vec3(0.1f));
    auto& pulse = nav.m_Icons[0]->sceneObject().addComponent<IconPulse>();
    pulse.scaleOriginal = 0.1f;
    pulse.scaleMin = 0.085f;
    pulse.scaleMax = 0.13f;
    pulse.scaleFactor = 1.6f;

    // 2: the stage, its picture between arrows, its best score and the mode.
    SceneObject& stage = b.panel(stageStation, "menu_stage", {2.0f, 1.7f});
    nav.m_Text_ops[26] = &b.label(stage, "txt_mode", {0.0f, 0.68f}, kValueSize,
                                  sky::TextAnchor::MiddleCentre, kValueInk);
    nav.m_Text_ops[0] = &b.label(stage, "txt_stageName", {0.0f, 0.52f}, kCaptionSize);
    nav.m_Icons[2] = &b.icon(stage, "icon_stage", {0.0f, 0.1f}, 0.62f, nullptr);
    nav.m_Text_ops[1] = &b.label(stage, "txt_best", {0.0f, -0.3f}, kValueSize);
    nav.m_StageSelect = b.column(stage, "btn_stage", 2, -0.25f, -0.5f);

    // 3: settings, a value and arrows on each row but the tilt centre and back.
    SceneObject& settings = b.panel(listsStation, "menu_settings", {2.7f, 1.75f});
    const float top = 0.63f;
    nav.m_Settings = b.column(settings, "btn_settings", 8, left, top);
    nav.tiltHint = &b.label(settings, "txt_tiltHint", {0.0f, top - 7.6f * kRowStep}, kHintSize,
                            sky::TextAnchor::MiddleCentre, kValueInk);
    settings.addComponent<TiltHint>().hint = nav.tiltHint;
    // 4: options. 8: scores and services.
    SceneObject& options = b.panel(listsStation, "menu_options", {1.6f, 0.95f});
    nav.m_Options = b.column(options, "btn_options", 4, -0.55f, 0.27f);
    SceneObject& scores = b.panel(listsStation, "menu_scores", {1.6f, 1.1f});
    nav.m_Stats = b.column(scores, "btn_scores", 5, -0.55f, 0.36f);

    // 5: the power-up, its name between arrows, its description and the icon row.
    SceneObject& powerUps = b.panel(choiceStation, "menu_powerUps", {2.5f, 1.5f});
    // 6 and 7: the character and robot skin, shown on their showcases.
    SceneObject& characters =
        b.panel(choiceStation, "menu_characters", {0.95f, 0.9f}, {-0.85f, 0.0f});
    SceneObject& robots = b.panel(choiceStation, "menu_robots", {0.95f, 0.9f}, {-0.85f, 0.0f});
    // 9: statistics.
    SceneObject& statistics = b.panel(choiceStation, "menu_statistics", {2.4f, 1.8f});

    // Arrows in the order the controller maps them to rows: settings row 0, the stage,
    // settings rows 1, 2, 3, 4 and 6, then the power-up, the character and the skin.
    const float valueX = 0.62f;
    const auto valueRow = [&](int row) {
        const float y = top - float(row) * kRowStep;
        nav.m_Text_ops[std::size_t(2 + row)] =
            &b.label(settings, "txt_setting" + std::to_string(row), {valueX, y}, kValueSize,
                     sky::TextAnchor::MiddleCentre, kValueInk);
        if (row != 5) {
            b.arrows(settings, valueX - 0.5f, valueX + 0.5f, y);
        }
    };
    valueRow(0);
    b.arrows(stage, -0.62f, 0.62f, 0.1f);
    for (int row = 1; row < 7; ++row) {
        valueRow(row);
    }

    nav.m_PowerUps = b.column(powerUps, "btn_powerUps", 2, -1.05f, 0.55f);
    nav.m_PowerUps[1]->transform().setLocalPosition({-1.05f, -0.55f, 0.0f});
    nav.m_Text_ops[9] = &b.label(powerUps, "txt_powerUpName", {0.0f, 0.3f}, kCaptionSize,
                                 sky::TextAnchor::MiddleCentre, kValueInk);
    nav.m_Text_ops[10] = &b.label(powerUps, "txt_powerUpText", {0.0f, 0.12f}, kValueSize);
    b.arrows(powerUps, -0.85f, 0.85f, 0.3f);
    nav.m_Icons[3] = &b.icon(powerUps, "icon_powerUpMarker", {0.0f, -0.2f}, 0.3f,
                             b.texture("icon_marker.png"), 2);
    for (int p = 0; p < 5; ++p) {
        nav.m_Icons[std::size_t(6 + p)] = &b.icon(
            powerUps, "icon_powerUp" + std::to_string(p), {(float(p) - 2.0f) * 0.34f, -0.2f}, 0.22f,
            b.texture("icon_powerup" + std::to_string(p) + ".png"));
    }

    nav.m_Characters = b.column(characters, "btn_characters", 2, -0.36f, 0.18f);
    nav.m_Characters[1]->transform().setLocalPosition({-0.36f, -0.2f, 0.0f});
    b.arrows(characters, 0.6f, 2.0f, -0.1f);
    nav.m_Icons[4] =
        &b.icon(characters, "icon_charLock", {1.3f, 0.5f}, 0.2f, b.texture("icon_lock.png"), 6);
    AddCharacterShowcase(b, characters);

    nav.m_Robots = b.column(robots, "btn_robots", 2, -0.36f, 0.18f);
    nav.m_Robots[1]->transform().setLocalPosition({-0.36f, -0.2f, 0.0f});
    b.arrows(robots, 0.6f, 2.0f, -0.1f);
    nav.m_Icons[5] =
        &b.icon(robots, "icon_skinMarker", {0.85f, -0.72f}, 0.21f, b.texture("icon_marker.png"), 2);
    for (int k = 0; k < 5; ++k) {
        nav.m_Icons[std::size_t(11 + k)] =
            &b.icon(robots, "icon_skin" + std::to_string(k), {0.85f + float(k) * 0.225f, -0.72f},
                    0.16f, b.texture("icon_skin" + std::to_string(k) + ".png"));
    }
    AddRobotShowcase(b, robots);

    for (int i = 0; i < 4; ++i) {
        nav.m_Text_ops[std::size_t(21 + i)] =
            &b.label(statistics, "txt_statCaption" + std::to_string(i),
                     {0.0f, 0.7f - float(i) * 0.14f}, kValueSize);
    }
    for (int type = 0; type < 5; ++type) {
        const float x = -0.8f + float(type) * 0.4f;
        b.icon(statistics, "icon_robotType", {x, 0.0f}, 0.2f,
               b.texture("icon_skin" + std::to_string(type) + ".png"));
        for (int kind = 0; kind < 2; ++kind) {
            nav.m_Text_ops[std::size_t(11 + 2 * type + kind)] =
                &b.label(statistics, "txt_stat", {x, -0.2f - float(kind) * 0.13f}, kValueSize,
                         sky::TextAnchor::MiddleCentre, kind == 0 ? kInk : kValueInk);
        }
    }
    nav.m_Statistics = b.column(statistics, "btn_statistics", 1, -0.2f, -0.65f);

    // 10: the information page, with the privacy policy.
    SceneObject& info = b.panel(infoStation, "menu_info", {2.0f, 1.2f});
    b.label(info, "txt_infoTitle", {0.0f, 0.32f}, 0.22f, sky::TextAnchor::MiddleCentre, kValueInk)
        .setText("SKYLORN");
    TextLabel& version = b.label(info, "txt_version", {0.0f, 0.08f}, kValueSize);
    info.addComponent<AppVersion>().versionText = &version;
    TextLabel& privacy = b.label(info, "btn_privacyPolicy", {0.0f, -0.25f}, kButtonSize,
                                 sky::TextAnchor::MiddleCentre, rgb(0.1f, 0.4f, 0.85f));
    b.tappable(privacy.sceneObject(), {1.2f, 0.16f}, 0.0f, kLayerGUI);
    nav.btn_PrivatePolicy = &privacy.sceneObject();

    // 11: the round "i" in the corner: to the information page and back.
    SceneObject& infoTap = b.world().createObject("btn_info", &camera);
    infoTap.transform().setLocalPosition({1.45f, 0.85f, 2.2f});
    auto& infoLight = infoTap.addComponent<sky::SpriteRenderer>(roundLight(), Vec2(0.22f));
    infoLight.colour = kCardRim;
    infoLight.sortingOrder = 40;
    TextLabel& mark =
        b.label(infoTap, "txt_info", {0.0f, 0.0f}, 0.1f, sky::TextAnchor::MiddleCentre, kWhite);
    mark.setText("i");
    mark.sortingOrder = 41;
    b.tappable(infoTap, {0.22f, 0.22f}, 0.0f, kLayerGUI);

    nav.m_Menus = {&title,      &play,   &stage,  &settings,   &options, &powerUps,
                   &characters, &robots, &scores, &statistics, &info,    &infoTap};
    if (quits) {
        nav.m_Menus.push_back(&AddQuitQuestion(b, titleStation, titleCard, titleAt));
    }
    title.setActive(true);

    // The controller hangs the pointer on whichever panel is current.
    SceneObject& pointer = b.world().createObject("pointer", &title);
    nav.m_Pointer = &pointer;
    pointer.setActive(false);
    // The controller sets the pointer 0.63 behind its button; the mark comes forward again.
    TextLabel& pointerMark = b.label(pointer, "pointer_mark", {-0.1f, 0.0f}, kButtonSize,
                                     sky::TextAnchor::MiddleCentre, kValueInk);
    pointerMark.transform().setLocalPosition({-0.1f, 0.0f, -0.63f});
    pointerMark.setText("▶");
    nav.sortLayer1 = {nav.m_Icons[0]};
    nav.sortLayer2 = {nav.m_Icons[3], nav.m_Icons[5]};
    return serviceBar;
}

// The bars ride with the camera, in view whatever panel is current.
void AddBars(Builder& b, SceneObject& camera, SceneObject& serviceBar, SceneObject& titleStation) {
    MainMenu_Navigation& nav = b.nav();
    SceneObject& overlay = b.world().createObject("menu_bars", &camera);
    overlay.transform().setLocalPosition(
        {0.0f, 0.0f, 1.0f / std::tan(glm::radians(kFieldOfView) * 0.5f)});
    nav.m_Bars.resize(9);
    nav.m_Bars[0] = &b.bar(overlay, "bar_signInShade", {0.0f, 0.0f}, 0.01f, {2.2f, 0.5f});
    nav.m_Bars[1] = &b.bar(overlay, "bar_loading", {0.0f, 0.0f}, kCaptionSize, {}, kInk);
    nav.m_Bars[2] = &b.bar(overlay, "bar_status", {0.0f, 0.06f}, kCaptionSize, {});
    SceneObject& cover = b.bar(overlay, "bar_cover", {0.0f, 0.0f}, 0.01f, {});
    auto& coverSprite = cover.addComponent<sky::SpriteRenderer>(nullptr, Vec2(6.0f, 2.4f));
    coverSprite.colour = kCard;
    coverSprite.sortingOrder = 40;
    nav.m_Bars[3] = &cover;
    nav.m_Bars[4] = &b.bar(overlay, "bar_syncShade", {0.0f, 0.0f}, 0.01f, {2.2f, 0.6f});
    nav.m_Bars[5] = &b.bar(overlay, "bar_syncStatus", {0.0f, -0.1f}, kValueSize, {});
    nav.m_Bars[6] = &b.bar(overlay, "bar_scoresHint", {0.0f, -0.9f}, 0.05f, {});
    nav.m_Bars[7] = &serviceBar;
    TextLabel& wordmark = b.label(titleStation, "bar_wordmark", {-0.75f, 0.62f}, 0.26f,
                                  sky::TextAnchor::MiddleCentre, kWhite);
    wordmark.transform().setLocalPosition(
        {-0.75f, 0.62f, 1.0f / std::tan(glm::radians(kFieldOfView) * 0.5f)});
    wordmark.setText("SKYLORN");
    wordmark.sortingOrder = 30;
    nav.m_Bars[8] = &wordmark.sceneObject();
    for (const int hidden : {0, 1, 2, 3, 4, 5}) {
        nav.m_Bars[std::size_t(hidden)]->setActive(false);
    }
    cover.transform().setLocalPosition({0.0f, 0.0f, 0.05f});
}

} // namespace

void BuildMainMenuScene(World& world) {
    const auto assets = world.platform().assetDir;
    const sky::ClipLibrary& clips = MenuClips(world);
    if (!world.hasTemplate(kManagerTemplate)) {
        sky::TemplateLoader loader(world, clips, GameComponents(), assets);
        loader.loadFile(assets / "templates" / "main_menu.json");
    }
    LoadArenaTemplates(world, ArenaClips(world)); // the showcase's characters
    AddLook(world);

    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(kOpeningStation);
    camera.transform().setRotation(sky::euler(26.0f, 0.0f, 0.0f));
    auto& eye = camera.addComponent<sky::Camera>();
    eye.fieldOfView = kFieldOfView;
    eye.narrowestAspect = 4.0f / 3.0f;
    auto& flights = camera.addComponent<sky::ClipPlayer>();
    flights.setPlayAutomatically(false);

    SceneObject& manager = world.instantiateInactive(world.templateNamed(kManagerTemplate));
    auto& nav = manager.component<MainMenu_Navigation>();
    nav.XmlFile = assets / "texts" / "main_menu.xml";
    nav.layerGUI = {sky::layerMask(kLayerGUI), sky::layerMask(kLayerGUIArrows)};
    nav.camAnim = &flights;
    for (int i = 0; i < Menu_Navigation::kFlightClips; ++i) {
        const std::string name = "menu_cam_" + std::to_string(i);
        flights.addClip(clips.clip(name));
        nav.menuAnim[std::size_t(i)] = name;
    }

    Builder b(world, nav);
    nav.sprites.resize(9);
    for (int s = 0; s < 3; ++s) {
        nav.sprites[std::size_t(s)] = b.texture("stage_picture" + std::to_string(s + 1) + ".png");
    }
    nav.sprites[8] = b.texture("icon_lock.png");
    for (int k = 0; k < 5; ++k) {
        nav.botTextures.push_back(b.texture("robot_skin" + std::to_string(k) + ".png"));
    }
    nav.materials = {b.toon(kWhite, 0.3f, b.texture("character_locked.png")), b.toon(kWhite, 0.6f),
                     b.toon(kWhite, 0.7f, nav.botTextures[0])};

    AddMeadow(b);
    nav.botAnim = &AddTitleRobot(b, clips).component<sky::ClipPlayer>();
    SceneObject& serviceBar = AddPanels(b, camera);
    AddBars(b, camera, serviceBar, world.object("station_title"));
    SceneObject& gui = world.createObject("GUI_Audio", &camera);
    nav.c_audioS_GUI = &gui.addComponent<sky::SoundEmitter>();
    world.createObject("service_screens", &camera).addComponent<sky::ServiceScreenView>();
    manager.setActive(true);
}

} // namespace skylorn

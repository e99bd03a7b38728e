#include "scenes/ArenaMenus.h"

#include "arena_control/IconPulse.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/TiltHint.h"
#include "scenes/PanelWidgets.h"
#include "state/RoundResults.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace skylorn {

namespace {

using sky::Color;
using sky::SceneObject;
using sky::TextLabel;
using sky::Vec2;
using sky::Vec3;

// Panel units: the view runs from -1 to 1 in height, and at least -1.33 to 1.33 across.
constexpr float kButtonSize = 0.08f;
constexpr float kValueSize = 0.07f;
constexpr float kCaptionSize = 0.1f;
constexpr float kHintSize = 0.055f;
constexpr float kRowStep = 0.19f;
constexpr float kButtonWidth = 1.25f; // the tap area of a button
constexpr float kLeftColumn = -1.2f;  // settings rows
constexpr float kListColumn = -0.6f;  // panels of plain buttons
constexpr float kValueCentre = 0.65f;
constexpr float kArrowLeft = 0.05f;
constexpr float kArrowRight = 1.25f;
constexpr float kChoiceArrowSpread = 0.85f;
constexpr float kNoticeColumn = 0.6f;
constexpr float kNoticeSize = 0.24f;
constexpr float kNoticeStep = 0.3f;
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kValueText{1.0f, 0.88f, 0.45f, 1.0f};
constexpr Color kBacking{0.07f, 0.11f, 0.26f, 0.82f};
constexpr Color kPointerColour{1.0f, 0.75f, 0.2f, 1.0f};

constexpr PanelStyle kArenaPanels{kButtonSize, kRowStep, kButtonWidth, kText, 0};

class Layout : public PanelWidgets {
public:
    Layout(sky::World& world, SceneObject& root)
        : PanelWidgets(world, kArenaPanels), m_root(root) {}

    SceneObject& panel(std::string name, Vec2 backing) {
        SceneObject& p = world().createObject(std::move(name), &m_root);
        if (backing.x > 0.0f) {
            SceneObject& back = world().createObject("backing", &p);
            back.transform().setLocalPosition({0.0f, 0.0f, 0.05f});
            auto& sprite = back.addComponent<sky::SpriteRenderer>();
            sprite.size = backing;
            sprite.colour = kBacking;
            sprite.sortingOrder = -1;
        }
        p.setActive(false);
        return p;
    }

    sky::BoxCollider& arrow(SceneObject& parent, bool right, Vec2 at) {
        TextLabel& text = label(parent, right ? "arrow_right" : "arrow_left", at, kValueSize,
                                sky::TextAnchor::MiddleCentre, kValueText);
        text.setText(right ? "▶" : "◀");
        return tappable(text.sceneObject(), {0.16f, 0.16f}, 0.0f, kLayerGUIArrows);
    }

private:
    SceneObject& m_root;
};

// The game-over score pulses while a new best is celebrated, with sparks around it; the
// unlock notices stand in a column beside the buttons, filled from the top, and beat.
void AddCelebration(sky::World& world, SceneObject& gameOver, TextLabel& score,
                    InGame_Navigation& nav) {
    auto& pulse = score.sceneObject().addComponent<IconPulse>();
    pulse.scaleMin = 1.0f;
    pulse.scaleMax = 1.25f;
    pulse.scaleFactor = 1.5f;
    pulse.setEnabled(false);

    SceneObject& sparks = world.createObject("fx_highScore", &gameOver);
    sparks.transform().setLocalPosition(score.transform().localPosition());
    auto& fx = sparks.addComponent<sky::ParticleSystem>();
    fx.simulationSpace = sky::SimulationSpace::Local;
    fx.shape = sky::EmitterShape::Sphere;
    fx.shapeRadius = 0.12f;
    fx.emissionRate = 40.0f;
    fx.setMaxParticles(60);
    fx.startSpeed = 0.35f;
    fx.startLifetime = 0.8f;
    fx.startSize = 0.07f;
    fx.endSizeFactor = 0.2f;
    fx.startColour = {1.0f, 0.85f, 0.35f, 1.0f};
    fx.texture = sky::Texture::fromFile(
        world.platform().assetDir / "textures" / "particle_spark.png", sky::TextureWrap::Clamp);
    fx.sortingOrder = 2;
    sparks.setActive(false);
    nav.highScoreParticle = &sparks;

    nav.m_Icons.resize(9);
    for (std::size_t r = 0; r < RoundResults::kNoticeRows; ++r) {
        SceneObject& icon = world.createObject("icon_unlock" + std::to_string(r), &gameOver);
        icon.transform().setLocalPosition({kNoticeColumn, 0.2f - float(r) * kNoticeStep, 0.0f});
        auto& sprite = icon.addComponent<sky::SpriteRenderer>();
        sprite.size = Vec2(kNoticeSize);
        sprite.sortingOrder = 1;
        auto& beat = icon.addComponent<IconPulse>();
        beat.scaleMin = 1.0f;
        beat.scaleMax = 1.15f;
        beat.scaleFactor = 1.5f;
        icon.setActive(false);
        nav.m_Icons[r] = &sprite;
    }
}

float RowY(int row, float top) {
    return top - float(row) * kRowStep;
}

} // namespace

InGame_Navigation& AddArenaMenus(sky::World& world, SceneObject& gameManager, SceneObject& camera) {
    const float fov = camera.component<sky::Camera>().fieldOfView;
    SceneObject& root = world.createObject("menus", &camera);
    root.transform().setLocalPosition({0.0f, 0.0f, 1.0f / std::tan(glm::radians(fov) * 0.5f)});
    Layout l(world, root);
    auto& nav = gameManager.addComponent<InGame_Navigation>();
    nav.layerGUI = {sky::layerMask(kLayerGUI), sky::layerMask(kLayerGUIArrows)};
    nav.m_Text_ops.resize(11);

    // 0: the round's score, tapped to pause.
    SceneObject& round = l.panel("menu_round", {});
    TextLabel& score =
        l.label(round, "txt_score", {1.15f, 0.86f}, kCaptionSize, sky::TextAnchor::MiddleCentre);
    score.setText("0");
    l.tappable(score.sceneObject(), {0.4f, 0.2f}, 0.0f, kLayerGUI);
    nav.inGameScore = {&score};

    // 1: game over, with the round's score above its buttons.
    SceneObject& gameOver = l.panel("menu_gameOver", {1.9f, 1.8f});
    nav.m_Text_ops[9] = &l.label(gameOver, "txt_scoreCaption", {0.0f, 0.62f}, kValueSize,
                                 sky::TextAnchor::MiddleCentre, kValueText);
    nav.m_Text_ops[10] = &l.label(gameOver, "txt_gameOverScore", {0.0f, 0.45f}, kCaptionSize,
                                  sky::TextAnchor::MiddleCentre);
    nav.m_GameOver = l.column(gameOver, "btn_gameOver", 6, kListColumn, 0.2f);
    AddCelebration(world, gameOver, *nav.m_Text_ops[10], nav);

    // 2: scores.
    SceneObject& scores = l.panel("menu_scores", {1.9f, 0.9f});
    nav.m_Stats = l.column(scores, "btn_scores", 3, kListColumn, kRowStep);

    // 3 and 9: the settings rows, which the pause panel tops with its resume row.
    SceneObject& settings = l.panel("menu_settings", {2.75f, 1.6f});
    const float top = 0.57f;
    nav.m_Settings = l.column(settings, "btn_settings", 7, kLeftColumn, top);
    static constexpr int kValueRows[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        const float y = RowY(kValueRows[i], top);
        nav.m_Text_ops[std::size_t(4 + i)] =
            &l.label(settings, "txt_value" + std::to_string(i), {kValueCentre, y}, kValueSize,
                     sky::TextAnchor::MiddleCentre, kValueText);
        if (kValueRows[i] != 4) { // the tilt centre is calibrated, not stepped
            nav.m_Arrows.push_back(&l.arrow(settings, false, {kArrowLeft, y}));
            nav.m_Arrows.push_back(&l.arrow(settings, true, {kArrowRight, y}));
        }
    }

    TextLabel& hint = l.label(settings, "txt_tiltHint", {0.0f, RowY(7, top) + 0.02f}, kHintSize,
                              sky::TextAnchor::MiddleCentre, kValueText);
    nav.tiltHint = &hint;
    settings.addComponent<TiltHint>().hint = &hint;

    // 4: options.
    SceneObject& options = l.panel("menu_options", {1.9f, 1.1f});
    nav.m_Options = l.column(options, "btn_options", 4, kListColumn, 1.5f * kRowStep);

    // 5: the power-up, its name between arrows, its description and the icon row.
    SceneObject& powerUps = l.panel("menu_powerUps", {2.4f, 1.3f});
    nav.m_PowerUps = l.column(powerUps, "btn_powerUps", 2, kListColumn, 0.45f);
    nav.m_PowerUps[1]->transform().setLocalPosition({kListColumn, -0.45f, 0.0f});
    nav.m_Text_ops[2] = &l.label(powerUps, "txt_powerUpName", {0.0f, 0.15f}, kButtonSize,
                                 sky::TextAnchor::MiddleCentre, kValueText);
    nav.m_Text_ops[3] = &l.label(powerUps, "txt_powerUpText", {0.0f, -0.05f}, kValueSize,
                                 sky::TextAnchor::MiddleCentre);
    nav.m_Arrows.push_back(&l.arrow(powerUps, false, {-kChoiceArrowSpread, 0.15f}));
    nav.m_Arrows.push_back(&l.arrow(powerUps, true, {kChoiceArrowSpread, 0.15f}));
    const auto textures = world.platform().assetDir / "textures";
    for (int p = -1; p < 5; ++p) {
        SceneObject& icon = world.createObject(p < 0 ? "icon_marker" : "icon_powerUp", &powerUps);
        icon.transform().setLocalPosition({(float(std::max(p, 0)) - 2.0f) * 0.3f, -0.25f, 0.0f});
        auto& sprite = icon.addComponent<sky::SpriteRenderer>();
        sprite.size = Vec2(p < 0 ? 0.26f : 0.2f);
        sprite.texture =
            sky::Texture::fromFile(textures / (p < 0 ? std::string("icon_marker.png")
                                                     : "icon_powerup" + std::to_string(p) + ".png"),
                                   sky::TextureWrap::Clamp);
        sprite.colour = p < 0 ? kPointerColour : kText;
        sprite.sortingOrder = p < 0 ? 0 : 1;
        nav.m_Icons[std::size_t(p < 0 ? 3 : 4 + p)] = &sprite;
    }

    // 6 and 7: the character and robot-skin choices, shown on the stage behind the panel.
    SceneObject& characters = l.panel("menu_characters", {});
    nav.m_Characters = l.column(characters, "btn_characters", 2, kListColumn, -0.55f);
    SceneObject& robots = l.panel("menu_robots", {});
    nav.m_Robots = l.column(robots, "btn_robots", 2, kListColumn, -0.55f);
    for (SceneObject* choice : {&characters, &robots}) {
        nav.m_Arrows.push_back(&l.arrow(*choice, false, {-kChoiceArrowSpread, 0.0f}));
        nav.m_Arrows.push_back(&l.arrow(*choice, true, {kChoiceArrowSpread, 0.0f}));
    }

    // 8: the quit question, and the caption shown while the main menu loads.
    SceneObject& quit = l.panel("menu_quit", {2.2f, 0.9f});
    nav.m_Text_ops[0] = &l.label(quit, "txt_quitQuestion", {0.0f, 0.22f}, kButtonSize,
                                 sky::TextAnchor::MiddleCentre);
    nav.m_Text_ops[1] =
        &l.label(quit, "txt_leaving", {0.0f, 0.0f}, kButtonSize, sky::TextAnchor::MiddleCentre);
    nav.m_Text_ops[1]->sceneObject().setActive(false);
    nav.m_Ask = l.column(quit, "btn_ask", 2, -0.25f, 0.0f);

    nav.m_Menus = {&round,    &gameOver,   &scores, &settings, &options,
                   &powerUps, &characters, &robots, &quit,     &settings};
    round.setActive(true);

    SceneObject& pointer = world.createObject("pointer", &root);
    TextLabel& mark = l.label(pointer, "pointer_mark", {-0.1f, 0.0f}, kButtonSize,
                              sky::TextAnchor::MiddleCentre, kPointerColour);
    mark.setText("▶");
    pointer.setActive(false);
    nav.m_Pointer = &pointer;
    return nav;
}

} // namespace skylorn

#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/content/template_loader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both menus draw their panels as one cream card; whatever a template writes on a card must
// read on it. WCAG asks 3:1 of large and bold text, which every menu label is.
constexpr double kLeastContrast = 3.0;

double RelativeLuminance(sky::Color c) {
    const auto linear = [](float v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(sky::Color a, sky::Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string PathOf(const sky::SceneObject& object) {
    return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
}

constexpr int kButtonLayer = 5;

// The panel a label belongs to: its nearest ancestor named "menu_...", none for the round's
// own display, which stands on the stage by design.
const sky::SceneObject* PanelOf(const sky::SceneObject& label) {
    for (const sky::SceneObject* o = label.parent(); o; o = o->parent()) {
        if (o->name().rfind("menu_", 0) == 0) {
            return o->name() == "menu_round" ? nullptr : o;
        }
    }
    return nullptr;
}

// The labels a panel's card lies under, each checked against it: the card's own rectangle in
// the panel, deeper labels by where they stand in the panel. Every button of a panel must
// stand on one: the floors behind the panels are light, and no ink reads on all of them.
void CheckCards(const sky::SceneObject& root, const std::string& cardName) {
    std::vector<const sky::TextLabel*> carded;
    std::vector<sky::SpriteRenderer*> sprites;
    root.getComponentsInChildren(sprites, true);
    int cards = 0;
    for (const sky::SpriteRenderer* card : sprites) {
        const sky::SceneObject& object = card->sceneObject();
        if (object.name() != cardName || !object.parent()) {
            continue;
        }
        ++cards;
        const sky::SceneObject& panel = *object.parent();
        const sky::Vec3 centre = object.transform().localPosition();
        std::vector<sky::TextLabel*> labels;
        panel.getComponentsInChildren(labels, true);
        for (const sky::TextLabel* label : labels) {
            const sky::Transform* in = &label->transform();
            sky::Vec3 at(0.0f);
            for (; in && &in->sceneObject() != &panel; in = in->parent()) {
                at += in->localPosition();
            }
            const bool onCard = std::abs(at.x - centre.x) <= card->size.x / 2.0f &&
                                std::abs(at.y - centre.y) <= card->size.y / 2.0f;
            if (onCard) {
                carded.push_back(label);
                EXPECT_GE(Contrast(label->colour, card->colour), kLeastContrast)
                    << PathOf(label->sceneObject()) << " on " << PathOf(object);
            }
        }
    }
    EXPECT_GT(cards, 0) << root.name() << " has no " << cardName;
    std::vector<sky::TextLabel*> labels;
    root.getComponentsInChildren(labels, true);
    for (const sky::TextLabel* label : labels) {
        const sky::SceneObject& object = label->sceneObject();
        if (object.layer() == kButtonLayer && PanelOf(object)) {
            EXPECT_NE(std::find(carded.begin(), carded.end(), label), carded.end())
                << PathOf(object) << " stands on no " << cardName;
        }
    }
}

struct MenuTemplate {
    const char* file;
    const char* root;
    const char* card;
    std::vector<const char*> clips; // the ones the menu's scene reads with it
};

class MenuCards : public testing::TestWithParam<MenuTemplate> {};

TEST_P(MenuCards, EveryLabelOnACardReadsOnIt) {
    const MenuTemplate& menus = GetParam();
    sky::World world;
    const std::filesystem::path assets = world.platform().assetDir;
    std::vector<std::filesystem::path> clipFiles;
    for (const char* file : menus.clips) {
        clipFiles.push_back(assets / "clips" / file);
    }
    const sky::ClipLibrary& clips = world.clipCache().library(clipFiles);
    sky::TemplateLoader(world, clips, skylorn::GameComponents(), assets)
        .loadFile(assets / "templates" / menus.file);
    const sky::SceneObject& root = world.instantiate(world.templateNamed(menus.root));
    CheckCards(root, menus.card);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, MenuCards,
    testing::Values(MenuTemplate{"arena_menus.json", "Game_Manager", "backing", {}},
                    MenuTemplate{"main_menu.json",
                                 "Menu_Manager",
                                 "card",
                                 {"main_menu.json", "title/title_robot.json"}}),
    [](const auto& param) {
        return std::string(param.param.card) == "card" ? "MainMenu" : "Arena";
    });

} // namespace

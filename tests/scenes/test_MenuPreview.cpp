/*
 * Tests the preview of a menu panel, named by a number and an optional language. One test checks
 * the parsing alone; the other puts the same kind of text in SKYLORN_MENU_PREVIEW, loads the
 * preview scene and reads the panel and its translated text. The variable has to be set before the
 * fixture is built, and the static DataHolder values are put back at the end because they outlive
 * the world.
 */
#include "scenes/MenuPreview.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/key_value_store.h"
#include "platform/platform.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using skylorn::MenuPreview;
using skylorn::ParseMenuPreview;

TEST(MenuPreview, NamesAPanelAndOptionallyALanguage) {
    // The rows hold the edges: a missing language gives 0 and two spaces between the parts pass,
    // while panel 10, lower-case letters, an empty text and a panel that is no number are refused.
    struct Case {
        const char* chosen;
        bool valid;
        int panel;
        int language;
    } cases[] = {
        {"9 FRA", true, 9, 3},  {"1 POR-BRA", true, 1, 1}, {"3", true, 3, 0},
        {"0  ITA", true, 0, 4}, {"10 ENG", false, 0, 0},   {"9 fra", false, 0, 0},
        {"", false, 0, 0},      {"x ENG", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const std::optional<MenuPreview> preview = ParseMenuPreview(c.chosen);
        ASSERT_EQ(preview.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(preview->panel, c.panel);
            EXPECT_EQ(preview->language, c.language);
        }
    }
}

TEST(MenuPreview, OpensThePanelInTheLanguage) {
    setenv("SKYLORN_MENU_PREVIEW", "1 ITA", 1);
    EXPECT_EQ(skylorn::OpeningScene(), skylorn::kMenuPreviewScene);
    skytest::StageBase arena({}, skylorn::kMenuPreviewScene);
    unsetenv("SKYLORN_MENU_PREVIEW");
    arena.step(3);
    const auto& nav = *arena.nav;
    EXPECT_EQ(arena.world.timeScale(), 0.0f);
    EXPECT_EQ(nav.menuID, skylorn::InGame_Navigation::kGameOverPanel);
    EXPECT_TRUE(nav.m_Menus[1]->activeSelf());
    EXPECT_FALSE(nav.m_Menus[0]->activeSelf());
    EXPECT_EQ(nav.m_GameOver[0]->text(), "Gioca ancora");
    // The store is looked at only after the scene has been left, so a save made on the way out
    // would be caught too.
    arena.world.loadSceneNow(skylorn::kMainMenuScene);
    EXPECT_FALSE(arena.world.platform().store->hasKey("opSettings6")) << "the preview saved";
    skylorn::DataHolder::GameOver(false);
    skylorn::DataHolder::op_Settings = {};
    skylorn::DataHolder::op_Options = {};
    skylorn::DataHolder::TiltCenter({0.0f, 0.0f});
}

} // namespace

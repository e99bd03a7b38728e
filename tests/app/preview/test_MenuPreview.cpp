/*
 * Checks the menu preview from both ends: the parser that reads a panel and a language from a
 * text, and the whole path from an environment variable through the command line to a scene with
 * that panel open. The second test builds an arena around the preview scene, steps it, and then
 * looks at the panel, its text and the store.
 */
#include "app/preview/MenuPreview.h"

#include "app/command_line.h"
#include "app/preview/PreviewScenes.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/key_value_store.h"
#include "platform/platform.h"
#include "scenes/MainMenuScene.h"
#include "scenes/stage_base_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using skylorn::MenuPreview;
using skylorn::ParseMenuPreview;

// A missing language gives 0 and extra spaces are accepted, while a lower-case code, an empty text
// or a panel of 10 is refused.
TEST(MenuPreview, NamesAPanelAndOptionallyALanguage) {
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
        // ASSERT leaves the test on a mismatch, so the values below are not read from an empty
        // optional.
        ASSERT_EQ(preview.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(preview->panel, c.panel);
            EXPECT_EQ(preview->language, c.language);
        }
    }
}

TEST(MenuPreview, OpensThePanelInTheLanguageItsVariableNames) {
    const skylorn::Environment environment = [](std::string_view name) {
        return name == "SKYLORN_MENU_PREVIEW" ? std::optional<std::string>("1 ITA") : std::nullopt;
    };
    const skylorn::CommandLineResult asked = skylorn::parseCommandLine({}, environment);
    ASSERT_EQ(asked.error, "");
    const skylorn::PreviewOptions& looks = asked.options.previews;
    ASSERT_EQ(skylorn::OpeningScene(looks), skylorn::kMenuPreviewScene);
    skytest::StageBase arena([&](sky::World& w) { skylorn::AddPreviewScenes(w, looks); },
                             skylorn::OpeningScene(looks));
    arena.step(3);
    const auto& nav = *arena.nav;
    EXPECT_EQ(arena.world.timeScale(), 0.0f);
    EXPECT_EQ(nav.menuID, skylorn::InGame_Navigation::kGameOverPanel);
    EXPECT_TRUE(nav.m_Menus[1]->activeSelf());
    EXPECT_FALSE(nav.m_Menus[0]->activeSelf());
    EXPECT_EQ(nav.m_GameOver[0]->text(), "Gioca ancora");
    arena.world.loadSceneNow(skylorn::kMainMenuScene);
    // Each settings save writes opSettings6 through AddSettings, so its absence shows that none
    // took place, even after the main menu has loaded.
    EXPECT_FALSE(arena.world.platform().store->hasKey("opSettings6")) << "the preview saved";
}

} // namespace

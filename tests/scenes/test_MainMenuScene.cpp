/*
 * Loads the main menu's template through a real TemplateLoader and checks what it reports. The
 * parameterised cases take the shipped JSON, change one piece of its text, write the result to a
 * temporary folder and compare the loader's message word for word. The last test loads the shipped
 * file as it is and expects no message. In both, the menu's clip files go into the library before
 * the template is loaded.
 */
#include "scenes/MainMenuScene.h"

#include "engine/anim/clip_library.h"
#include "engine/content/template_loader.h"
#include "engine/scene/world.h"
#include "platform/platform.h"
#include "scenes/GameComponents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// One way to break the template: the first occurrence of the given text is replaced, or cut out
// when there is nothing to put instead.
struct Lack {
    const char* name;
    const char* given;   // in the shipped template
    const char* instead; // what the broken copy has there
    const char* message; // after the file, the controller's object and its component
};

class MainMenuTemplateLacking : public ::testing::TestWithParam<Lack> {
protected:
    MainMenuTemplateLacking() {
        clips.loadFile((assets / "clips" / "main_menu.json").string());
        clips.loadFile((assets / "clips" / "title" / "title_robot.json").string());
    }

    std::string shipped() const {
        std::ifstream in(assets / "templates" / "main_menu.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    const fs::path assets = sky::resolveAssetDir({});
    skytest::TempFolder folder;
    sky::World world;
    sky::ClipLibrary clips;
    // Declared last because members are initialised in order of declaration, and the loader is
    // built from the world, clips and assets above it.
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assets};
};

// What the controller is handed comes from the template, so a template that lacks any of it
// stops the load with one line naming the file, the controller, the field and what is missing.
TEST_P(MainMenuTemplateLacking, StopsTheLoadNamingWhatTheControllerMisses) {
    const Lack& c = GetParam();
    std::string text = shipped();
    const std::size_t at = text.find(c.given);
    // A template that no longer contains the text stops the case here, since replace() would throw
    // on npos.
    ASSERT_NE(at, std::string::npos) << c.given;
    text.replace(at, std::string(c.given).size(), c.instead);
    const fs::path file = folder.path() / "main_menu.json";
    // The unnamed stream closes at the end of this statement, so the whole text is written before
    // the loader opens the file.
    std::ofstream(file) << text;
    EXPECT_EQ(loader.tryLoadFile(file), "template file \"" + file.string() +
                                            "\", object \"Menu_Manager\", component "
                                            "\"MainMenu_Navigation\": " +
                                            c.message);
}

// The renaming case changes the object and not the reference to it, so "m_Bars[6]" still asks for
// the old name. The two list cases each cut one row, which makes 30 into 29 and 4 into 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuTemplateLacking,
    ::testing::Values(
        Lack{"ALabelOfTheList", "\"station_choices/menu_statistics/txt_statCaption3\",", "",
             "\"m_Text_ops\" needs 30 entries, not 29"},
        Lack{"AnObjectItNames", "\"name\": \"bar_scoresHint\"", "\"name\": \"bar_hint\"",
             "\"m_Bars[6]\" names \"Main Camera/menu_bars/bar_scoresHint\", which template "
             "\"Menu_Manager\" does not have"},
        Lack{"TheCameraFlights", "\"camAnim\": \"Main Camera\",", "", "\"camAnim\" is needed"},
        Lack{"ARowOfAPanel", "\"station_title/menu_title/btn_main2\",", "",
             "\"m_Main\" needs 4 entries, not 3"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MainMenuTemplate, TheShippedOneLoads) {
    const fs::path assets = sky::resolveAssetDir({});
    sky::ClipLibrary clips;
    clips.loadFile((assets / "clips" / "main_menu.json").string());
    clips.loadFile((assets / "clips" / "title" / "title_robot.json").string());
    sky::World world;
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assets};
    EXPECT_EQ(loader.tryLoadFile(assets / "templates" / "main_menu.json"), std::nullopt);
    EXPECT_TRUE(world.hasTemplate("Menu_Manager"));
}

} // namespace

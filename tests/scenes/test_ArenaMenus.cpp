/*
 * Loads the arena menu templates and checks both the finished menus and the errors for broken
 * ones. The first test loads the real file, hangs the menus before a camera and follows the
 * controller's arrays to the objects they name. The parameterised test edits a parsed copy of the
 * same JSON, writes it to a temporary folder and compares the loader's whole error text. The edits
 * work on the controller's component and on the menu tree, so they cover short lists, absent
 * fields and names that lead nowhere or to the wrong kind of object.
 */
#include "scenes/ArenaMenus.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/GameComponents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using skylorn::InGame_Navigation;
using Json = nlohmann::json;

std::filesystem::path MenusFile(sky::World& world) {
    return world.platform().assetDir / "templates" / "arena_menus.json";
}

TEST(ArenaMenus, HangBeforeTheCameraWithTheControllerWiredToThem) {
    sky::World world;
    sky::ClipLibrary clips;
    // The templates have to be loaded before AddArenaMenus, which builds the menus from them in
    // this world.
    sky::TemplateLoader(world, clips, skylorn::GameComponents(), world.platform().assetDir)
        .loadFile(MenusFile(world));
    sky::SceneObject& camera = world.createObject("Main Camera");
    camera.addComponent<sky::Camera>().fieldOfView = 50.0f;
    InGame_Navigation& nav = skylorn::AddArenaMenus(world, camera);

    EXPECT_EQ(nav.sceneObject().name(), "Game_Manager");
    EXPECT_FALSE(nav.sceneObject().activeSelf()) << "it wakes once the arena is in place";
    // The menus' root is reached through a panel's parent, so this also shows that the panel hangs
    // directly below it.
    const sky::SceneObject& menus = *nav.m_Menus[InGame_Navigation::kGameOverPanel]->parent();
    EXPECT_EQ(menus.parent(), &camera);
    // At this distance half of the 50 degree view spans exactly one unit: z = 1 / tan(25°) is
    // about 2.14, and 2.14 * tan(25°) = 1. Changing the field of view above changes the expected
    // depth.
    EXPECT_FLOAT_EQ(menus.transform().localPosition().z, 1.0f / std::tan(glm::radians(25.0f)));
    // Pause and settings are two indices for one and the same panel object.
    EXPECT_EQ(nav.m_Menus[InGame_Navigation::kPausePanel],
              nav.m_Menus[InGame_Navigation::kSettingsPanel]);
    EXPECT_NE(nav.inGameScore[0]->getComponent<sky::BoxCollider>(), nullptr);

    // Each value stands on its settings row (below the pause panel's resume row), and every
    // row but the tilt centre's has its arrows there too, lower then raise.
    std::size_t arrow = 0;
    // m_Settings has the resume row at index 0, so setting row 0 is its entry 1, while
    // settingValues starts at row 0 itself.
    for (int row = 0; row < InGame_Navigation::kSettingRows; ++row) {
        SCOPED_TRACE(row);
        const float y = nav.m_Settings[std::size_t(row) + 1]->transform().localPosition().y;
        EXPECT_FLOAT_EQ(nav.settingValues[std::size_t(row)]->transform().localPosition().y, y);
        // The tilt row takes no entries from m_Arrows, so the running index isn't moved here. A
        // row r before it has arrows 2r and 2r + 1, a row after it 2r - 2 and 2r - 1.
        if (row == InGame_Navigation::kTiltRow) {
            continue;
        }
        for (const char* side : {"arrow_left", "arrow_right"}) {
            const sky::SceneObject& a = nav.m_Arrows[arrow++]->sceneObject();
            EXPECT_TRUE(a.name().starts_with(side)) << a.name();
            EXPECT_FLOAT_EQ(a.transform().localPosition().y, y);
        }
    }
}

// One way to break the file. The change receives the controller's component and the menu tree by
// reference and edits the parsed file in place.
struct BrokenMenus {
    const char* name;
    std::function<void(Json& navigation, Json& menus)> change;
    const char* message; // after the file and the controller's place
};

class ArenaMenusLacking : public testing::TestWithParam<BrokenMenus> {};

// What the controller walks is checked as the file loads: one line says what is missing.
TEST_P(ArenaMenusLacking, StopTheLoadWithOneLine) {
    sky::World world;
    // The arguments after the stream mean no callback, exceptions on a syntax error, and comments
    // in the file ignored.
    Json file = Json::parse(std::ifstream(MenusFile(world)), nullptr, true, true);
    Json& manager = file["templates"][0];
    // Relies on the order in the file: the first template is the manager, its first component the
    // controller and its first child the menus.
    GetParam().change(manager["components"][0], manager["children"][0]);
    const skytest::TempFolder folder;
    const std::filesystem::path broken = folder.path() / "arena_menus.json";
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the loader opens it.
    std::ofstream(broken) << file.dump(2);

    sky::ClipLibrary clips;
    // The asset folder stays the real one, so the deliberate edit is the sole difference from the
    // good file.
    sky::TemplateLoader loader(world, clips, skylorn::GameComponents(), world.platform().assetDir);
    // The whole text is compared, so a second complaint or an extra line would fail the case as
    // well.
    EXPECT_EQ(
        loader.tryLoadFile(broken),
        "template file \"" + broken.string() +
            "\", object \"Game_Manager\", component \"InGame_Navigation\": " + GetParam().message);
}

// Finds a direct child by name and returns a reference into the tree, so edits reach the file. The
// name must exist, as the search result is dereferenced unchecked.
Json& Child(Json& object, const std::string& name) {
    Json& children = object["children"];
    return *std::find_if(children.begin(), children.end(),
                         [&](const Json& o) { return o["name"] == name; });
}

// The list cases erase the last entry: index 5 of six leaves the 5 the message reports, index 8 of
// nine leaves 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaMenusLacking,
    testing::Values(
        BrokenMenus{"AGameOverButtonShort", [](Json& nav, Json&) { nav["m_GameOver"].erase(5); },
                    "\"m_GameOver\" needs 6 entries, not 5"},
        BrokenMenus{"NoQuitQuestion", [](Json& nav, Json&) { nav.erase("quitQuestion"); },
                    "\"quitQuestion\" is needed"},
        BrokenMenus{"TheLeavingCaptionGone",
                    [](Json&, Json& menus) {
                        Json& quit = Child(menus, "menu_quit")["children"];
                        quit.erase(std::find_if(quit.begin(), quit.end(), [](const Json& o) {
                            return o["name"] == "txt_leaving";
                        }));
                    },
                    "\"leavingCaption\" names \"menus/menu_quit/txt_leaving\", which template "
                    "\"Game_Manager\" does not have"},
        BrokenMenus{"ANoticeThatIsNoPicture",
                    [](Json& nav, Json&) {
                        // This path leads to an object that exists, so the name resolves and the
                        // check for a SpriteRenderer is what stops the load.
                        nav["unlockNotices"][2] = "menus/menu_gameOver/txt_scoreCaption";
                    },
                    "\"unlockNotices[2]\" names \"menus/menu_gameOver/txt_scoreCaption\", "
                    "which has no SpriteRenderer"},
        BrokenMenus{"TheShowcaseShort", [](Json& nav, Json&) { nav["chars"].erase(8); },
                    "\"chars\" needs 9 entries, not 8"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

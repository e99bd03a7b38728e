/*
 * Checks that a MenuPanel fills each label with the document string whose index stands at the same
 * place in its list, and ends the process when that index is out of range.
 */
#include "menus/MenuPanel.h"

#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MenuPanelTest : public ::testing::Test {
protected:
    MenuPanelTest() {
        for (const char* name : {"txt_heading", "btn_back"}) {
            panel.labels.push_back(&world.createObject(name, &root).addComponent<sky::TextLabel>());
        }
    }

    // Declaration order matters: root is created in world, and panel is added to root.
    sky::World world;
    sky::SceneObject& root = world.createObject("menu_credits");
    skylorn::MenuPanel& panel = root.addComponent<skylorn::MenuPanel>();
    const std::vector<std::string> document{"Back", "Play", "Credits"};
};

TEST_F(MenuPanelTest, EachLabelShowsTheStringAtItsPlace) {
    panel.strings = {2, 0};
    panel.ShowStrings(document);
    EXPECT_EQ(panel.labels[0]->text(), "Credits");
    EXPECT_EQ(panel.labels[1]->text(), "Back");
}

TEST_F(MenuPanelTest, AStringTheDocumentLacksStops) {
    // Index 3 is the first one past a document of three strings; the message names the panel by
    // its scene object.
    panel.strings = {2, 3};
    EXPECT_EXIT(panel.ShowStrings(document), ::testing::ExitedWithCode(3),
                "^skylorn: content error: panel \"menu_credits\" shows string 3, which the text "
                "document lacks \\(it has 3\\)\n$");
}

} // namespace

/*
 * Checks a panel number given as text, and builds the usual main menu with one extra component on
 * its manager object. That component makes a single move through the menu's own navigation once
 * changingMenu clears, then leaves the menu to the user.
 */
#include "app/preview/MainMenuPreview.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "menus/MainMenu_Navigation.h"
#include "scenes/MainMenuScene.h"

#include <charconv>
#include <system_error>

namespace skylorn {

namespace {

// Waits for the opening flight, then goes to the panel as a player's keys would.
class MainMenuPreview : public sky::Component {
public:
    MainMenuPreview(MainMenu_Navigation& nav, int panel) : m_nav(nav), m_panel(panel) {}

    void update() override {
        if (m_flown || m_nav.changingMenu) {
            return;
        }
        // Set before the move, so later frames never pull the user back to the panel.
        m_flown = true;
        m_nav.usingKeys = true;
        if (m_panel == MainMenu_Navigation::kQuitPanel) {
            // The quit question opens through its own call, and the title needs no move at all.
            m_nav.AskQuit();
        } else if (m_panel != MainMenu_Navigation::kTitle) {
            m_nav.NextMenu(m_panel, true);
        }
    }

private:
    MainMenu_Navigation& m_nav;
    int m_panel;
    bool m_flown = false;
};

} // namespace

std::optional<int> ParseMainMenuPanel(std::string_view chosen) {
    int panel = 0;
    const auto [end, error] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), panel);
    const bool named =
        (panel >= MainMenu_Navigation::kTitle && panel <= MainMenu_Navigation::kInformation) ||
        panel == MainMenu_Navigation::kQuitPanel || panel == MainMenu_Navigation::kHowToPlay;
    // A failed parse leaves panel at 0, so the error must be checked as well as the number. The
    // end check refuses trailing text: "3x" reads as 3 but stops at the x.
    if (error != std::errc() || end != chosen.data() + chosen.size() || !named) {
        return std::nullopt;
    }
    return panel;
}

void BuildMainMenuPreview(sky::World& world, int panel) {
    BuildMainMenuScene(world);
    sky::SceneObject& manager = world.object("Menu_Manager");
    manager.addComponent<MainMenuPreview>(manager.component<MainMenu_Navigation>(), panel);
}

} // namespace skylorn

/*
 * Checks a panel number given as text, then steers the menu there once its opening movement is
 * over.
 */
#include "scenes/MainMenuPreview.h"

#include "menus/MainMenu_Navigation.h"

#include <charconv>
#include <system_error>

namespace skylorn {

std::optional<int> MainMenuPreview::Parse(std::string_view chosen) {
    int panel = 0;
    const auto [end, error] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), panel);
    // An empty string leaves panel at 0, itself a valid panel, so the error test below is what
    // rejects it; "3x" fails on the end test.
    const bool named =
        (panel >= MainMenu_Navigation::kTitle && panel <= MainMenu_Navigation::kInformation) ||
        panel == MainMenu_Navigation::kQuitPanel;
    if (error != std::errc() || end != chosen.data() + chosen.size() || !named) {
        return std::nullopt;
    }
    return panel;
}

void MainMenuPreview::update() {
    if (m_flown || nav->changingMenu) {
        return;
    }
    m_flown = true;
    nav->usingKeys = true;
    if (panel == MainMenu_Navigation::kQuitPanel) {
        nav->AskQuit();
    } else if (panel != MainMenu_Navigation::kTitle) {
        nav->NextMenu(panel, true);
    }
}

} // namespace skylorn

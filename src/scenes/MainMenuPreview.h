#pragma once

#include "engine/scene/component.h"

#include <optional>
#include <string_view>

namespace skylorn {

class MainMenu_Navigation;

// Flies the main menu to one panel as soon as its opening lets input in, to look at it:
// $SKYLORN_MAIN_PANEL names the panel ("0" to "10", or "12" for the quit question).
class MainMenuPreview : public sky::Component {
public:
    int panel = 0;
    MainMenu_Navigation* nav = nullptr;

    // The panel a $SKYLORN_MAIN_PANEL value names, if it names one.
    static std::optional<int> Parse(std::string_view chosen);

    void update() override;

private:
    bool m_flown = false;
};

} // namespace skylorn

#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace sky {
class TextLabel;
}

namespace skylorn {

// The main menu's "How to play" page: the round's one idea and the first-play hints, beside
// the hints' own pictures, in the language chosen when the page opens.
class HowToPlayPage : public sky::Component {
public:
    sky::TextLabel* title = nullptr;
    sky::TextLabel* idea = nullptr;     // robots fall only to each other's shots
    std::vector<sky::TextLabel*> hints; // the first-play hints, in their order
    sky::TextLabel* backButton = nullptr;

    void onEnable() override;
};

} // namespace skylorn

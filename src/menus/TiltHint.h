#pragma once

#include "engine/scene/component.h"

namespace sky {
class TextLabel;
}

namespace skylorn {

// Sits on a settings panel and shows its hint line while the tilt scheme is chosen on a
// machine whose mouse stands in for the missing motion sensor: without it a player who
// chooses tilt there sees the character stand still and is never told why.
class TiltHint : public sky::Component {
public:
    sky::TextLabel* hint = nullptr;

    void onEnable() override;
    void update() override;

private:
    void Refresh();
};

} // namespace skylorn

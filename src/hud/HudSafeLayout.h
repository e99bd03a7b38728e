#pragma once

#include "engine/scene/component.h"

namespace sky {
class SceneObject;
}

namespace skylorn {

// Lays the round's display out from the screen's safe area whenever the screen changes
// size: the score in the top-right corner with room for four digits, its shadow just below
// it, and the shield icon beside it, so a growing score never runs under the icon at any
// aspect.
class HudSafeLayout : public sky::Component {
public:
    sky::SceneObject* score = nullptr;       // a right-aligned label anchored at its top right
    sky::SceneObject* scoreShadow = nullptr; // the same, drawn under it
    sky::SceneObject* icon = nullptr;        // a sprite centred on its object
    float digitWidth = 0.6f;                 // the font's widest digit, in line heights
    int digits = 4;
    float margin = 0.25f;       // line heights from the safe area's edges
    float gap = 0.2f;           // line heights between the icon and the score
    float shadowOffset = 0.06f; // line heights down and to the right

    void LayOut();

    void onEnable() override;
    void update() override;

private:
    int m_placedWidth = 0; // the screen size of the last layout
    int m_placedHeight = 0;
};

} // namespace skylorn

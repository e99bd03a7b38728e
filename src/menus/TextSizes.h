#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace sky {
class SceneObject;
class TextLabel;
} // namespace sky

namespace skylorn {

// Sizes every label the scene shows, the menus' and the HUD's, to the player's text-size
// setting, also those shown or made later, and follows the setting as it changes. A label
// grown takes the room its button or card gives it, so one that would spill out is drawn
// smaller instead.
class TextSizes : public sky::Component {
public:
    static constexpr float kLargerScale = 1.25f;

    void update() override;

    // The room a label has inside its button's box and its panel's card, in its own units;
    // 0 on an axis where neither bounds it.
    static sky::Vec2 RoomOf(const sky::TextLabel& label);
};

} // namespace skylorn

#pragma once

#include "engine/scene/component.h"

namespace skylorn {

// Tilts an explosion by its depth in the view so that its flat parts face the raised camera
// from near and far alike.
class fx_explosion_rotation : public sky::Component {
public:
    void onEnable() override;
};

} // namespace skylorn

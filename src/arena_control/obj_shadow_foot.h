#pragma once

#include "engine/scene/component.h"

#include <string>

namespace sky {
class Transform;
}

namespace skylorn {

// Keeps a flat shade on the floor under a leg joint of its model, turned with the leg.
class obj_shadow_foot : public sky::Component {
public:
    static constexpr float kAboveFloor = 0.02f;

    int rotYplus = 0;       // degrees added to the leg's heading
    std::string hierarquia; // the leg joint's path below the model's root
    sky::Transform* joint_leg = nullptr;

    void start() override;
    void lateUpdate() override;
};

} // namespace skylorn

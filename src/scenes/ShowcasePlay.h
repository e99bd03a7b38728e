#pragma once

#include "engine/scene/component.h"

namespace skylorn {

class Camera_InGame;

// Hands the showcase's character to the player once everything has started: the controls
// take input, the camera follows, and the character keeps the pose the showcase gave it
// rather than the random turn a round starts with.
class ShowcasePlay : public sky::Component {
public:
    Camera_InGame* camera = nullptr;
    float heading = 0.0f; // degrees about up, facing the camera

    void update() override;
    void onDestroy() override;

private:
    bool m_handedOver = false;
};

} // namespace skylorn

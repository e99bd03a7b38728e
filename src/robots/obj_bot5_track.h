#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <array>
#include <string_view>

namespace sky {
class MeshRenderer;
}

namespace skylorn {

// Rolls the type-5 robot's track: the track wears the body's material and scrolls its
// texture. The scroll is the track's own, so one robot's track never moves another's.
class obj_bot5_track : public sky::Component {
public:
    static constexpr float kWrapTo = -0.266f; // the texture repeats every 0.266 across

    sky::Vec2 uvAnimationRate{0.15f, 0.0f}; // per second
    sky::Vec2 uvOffset{0.0f};
    std::array<std::string_view, 2> matAttribute{"_MainTex", "_Bump"};
    sky::MeshRenderer* trackRenderer = nullptr;
    sky::MeshRenderer* bot05Renderer = nullptr; // set by the template, from the robot's root

    void awake() override;
    void onEnable() override;
    void update() override;
};

} // namespace skylorn

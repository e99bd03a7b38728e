#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <array>
#include <string>

namespace skylorn {

// The arena's main camera: flies the stage's introduction, then hands control to the player
// and follows the character from above, kept inside a per-stage rectangle so the view never
// leaves the arena.
class Camera_InGame : public sky::Component {
public:
    static constexpr int kStageCount = 3;

    std::array<sky::Vec2, kStageCount> xMaxMin{sky::Vec2(25.0f, 35.0f), sky::Vec2(28.0f, 32.0f),
                                               sky::Vec2(25.0f, 35.0f)}; // (min, max)
    std::array<sky::Vec2, kStageCount> zMaxMin{sky::Vec2(0.0f, 9.0f), sky::Vec2(-3.0f, 9.0f),
                                               sky::Vec2(2.5f, 6.5f)}; // (min, max)
    float camPosY = 26.2f;
    bool camReady = false;                          // the follow runs only once set
    std::array<std::string, kStageCount> startAnim; // introduction clip per stage

    // Once per stay in the arena, from the first round's start.
    void StartCamAnimation();
    // Where the follow heads for with the character at `player` on `stage`.
    sky::Vec3 FollowTarget(int stage, sky::Vec3 player) const;

    void start() override;
    void lateUpdate() override;

private:
    sky::Routine CamReady();
};

} // namespace skylorn

#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace skylorn {

// Shakes a menu element from side to side for a moment when the menu refuses what was asked
// of it (a locked stage, a power-up still to earn, the daily round played today), so the
// player sees what said no. It counts real time: the arena's menus run with the round paused.
class RefusalShake : public sky::Component {
public:
    static constexpr float kSeconds = 0.35f;
    static constexpr float kAmplitude = 0.035f; // in the element's parent's units
    static constexpr float kHertz = 14.0f;

    // A shake already running settles its element first.
    void Shake(sky::SceneObject& target);
    const sky::SceneObject* Target() const { return m_target; }

    void update() override;
    void onDisable() override;

private:
    void Settle();

    sky::SceneObject* m_target = nullptr;
    sky::Vec3 m_rest{0.0f};
    float m_elapsed = 0.0f;
};

} // namespace skylorn

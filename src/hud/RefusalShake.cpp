/*
 * Swings one target sideways along a sine that fades to nothing, then puts it back exactly where
 * it was.
 */
#include "hud/RefusalShake.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

namespace skylorn {

void RefusalShake::Shake(sky::SceneObject& target) {
    // Must come before the rest position is read: a repeated shake of the same element would
    // otherwise store a displaced position as its rest.
    Settle();
    m_target = &target;
    m_rest = target.transform().localPosition();
    m_elapsed = 0.0f;
}

void RefusalShake::update() {
    if (!m_target) {
        return;
    }
    m_elapsed += time().unscaledDeltaTime;
    if (m_elapsed >= kSeconds) {
        Settle();
        return;
    }
    // Halfway, at 0.175 s, the swing is down to 0.0175.
    const float fade = 1.0f - m_elapsed / kSeconds;
    const float offset =
        kAmplitude * fade * std::sin(2.0f * std::numbers::pi_v<float> * kHertz * m_elapsed);
    m_target->transform().setLocalPosition(m_rest + sky::Vec3(offset, 0.0f, 0.0f));
}

void RefusalShake::onDisable() {
    Settle();
}

void RefusalShake::Settle() {
    if (m_target) {
        m_target->transform().setLocalPosition(m_rest);
        m_target = nullptr;
    }
}

} // namespace skylorn

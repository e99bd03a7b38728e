#include "engine/animation_system.h"

namespace sky {

void AnimationSystem::sample(float /*deltaTime*/) {
    (void)m_world;
}

} // namespace sky

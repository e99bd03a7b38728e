/*
 * Evaluates the registered clip players in the order they joined. A player must belong to the same
 * world as the system, and removing one that is not listed changes nothing.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cassert>

namespace sky {

AnimationSystem::AnimationSystem(World& world) : m_world(world) {
    m_players.reserve(64);
}

void AnimationSystem::sample(float deltaTime) {
    for (ClipPlayer* player : m_players) {
        player->evaluate(deltaTime);
    }
}

void AnimationSystem::add(ClipPlayer& player) {
    assert(&player.world() == &m_world);
    m_players.push_back(&player);
}

void AnimationSystem::remove(ClipPlayer& player) {
    std::erase(m_players, &player);
}

} // namespace sky

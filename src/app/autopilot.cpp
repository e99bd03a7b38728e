/*
 * Plays the game through the input source, pressing keys as a player would. Each frame the wishes
 * to dodge shots, keep clear of robots, take cover, fetch cores and stay off the edges are summed
 * as weighted ground vectors, and the sum becomes arrow keys. The keys held are remembered between
 * frames, so that only changes are sent. At a game over it also presses Return to start the next
 * round.
 */
#include "app/autopilot.h"

#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "core/input_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/input_source.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <cmath>

namespace skylorn {

namespace {

constexpr float kShotLookAhead = 1.6f; // seconds of a shot's flight worth dodging
constexpr float kDodgeRadius = 2.2f;
constexpr float kRobotComfort = 6.0f;
constexpr float kCoverDistance = 5.0f; // behind the robot that shields the character
// hold() takes indexes into this list, and run() and steer() pass them as plain numbers, so the
// order must not change: 0 to 3 are the arrows, 4 is Return.
constexpr std::array<sky::Key, 5> kKeys{sky::Key::Up, sky::Key::Down, sky::Key::Left,
                                        sky::Key::Right, sky::Key::Return};

// Height is dropped so that distances and directions are measured along the ground only.
sky::Vec3 Flat(sky::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Into `out`, which keeps its storage from frame to frame.
void AddActivePositions(const std::vector<sky::SceneObject*>& pool, std::vector<sky::Vec3>& out) {
    for (const sky::SceneObject* o : pool) {
        if (o->activeInHierarchy()) {
            out.push_back(Flat(o->transform().position()));
        }
    }
}

// Away from each shot that will pass close within the look-ahead, sideways to its path.
sky::Vec3 Dodge(const ObjPool& pool, sky::Vec3 me) {
    sky::Vec3 push(0.0f);
    for (const auto* shots : {&pool.l_shoot01, &pool.l_shoot02}) {
        for (const sky::SceneObject* shot : *shots) {
            if (!shot->activeInHierarchy()) {
                continue;
            }
            const sky::Vec3 at = Flat(shot->transform().position());
            const sky::Vec3 heading = Flat(shot->transform().forward());
            if (glm::length(heading) < 1e-3f) {
                continue;
            }
            const sky::Vec3 dir = glm::normalize(heading);
            const sky::Vec3 rel = me - at;
            // How far along its path the shot is from passing the character. Shots more than 0.5
            // past, or further off than 9 * 1.6 = 14.4, are ignored.
            const float along = glm::dot(rel, dir);
            const float reach = 9.0f * kShotLookAhead;
            if (along < -0.5f || along > reach) {
                continue;
            }
            // What is left of rel without its part along the path: it points from the path to the
            // character, and its length is the distance by which the shot will miss.
            const sky::Vec3 side = rel - dir * along;
            const float miss = glm::length(side);
            if (miss > kDodgeRadius) {
                continue;
            }
            // A shot coming straight on leaves no side to prefer, and dividing by a miss near zero
            // would blow up, so a fixed perpendicular of the path is taken.
            const sky::Vec3 away = miss > 1e-3f ? side / miss : sky::Vec3(-dir.z, 0.0f, dir.x);
            // Grows as the miss shrinks and the shot nears. A miss of 1.1 at along 7.2 gives 0.5 *
            // 0.5 = 0.25, hence a push of 2; at the rim of the radius the push is still 1.
            const float urgency = (kDodgeRadius - miss) / kDodgeRadius * (1.0f - along / reach);
            push += away * (1.0f + 4.0f * urgency);
        }
    }
    return push;
}

} // namespace

sky::Vec3 AutoPilot::Direction(sky::World& world) {
    if (!DataHolder::player01) {
        return sky::Vec3(0.0f);
    }
    sky::SceneObject* manager = world.find("Game_Manager");
    if (!manager) {
        return sky::Vec3(0.0f);
    }
    const ObjPool& pool = manager->component<ObjPool>();
    const sky::Vec3 me = Flat(DataHolder::player01->transform().position());

    // A single shot weighs at least 3 here, more than the pull of a core (1.2) or of cover (0.8).
    sky::Vec3 want = Dodge(pool, me) * 3.0f;
    std::vector<sky::Vec3>& robots = m_robots;
    robots.clear();
    for (const auto* list :
         {&pool.l_bot01, &pool.l_bot02, &pool.l_bot03, &pool.l_bot04, &pool.l_bot05}) {
        AddActivePositions(*list, robots);
    }
    for (const sky::Vec3 robot : robots) {
        const sky::Vec3 rel = me - robot;
        const float d = glm::length(rel);
        if (d > 1e-3f && d < kRobotComfort) {
            // Fades linearly with distance: at 3 units the push is 1, at 6 it is gone.
            want += rel / d * (kRobotComfort - d) / kRobotComfort * 2.0f;
        }
    }
    // Cover: stand beyond the robot nearest to us, on the far side from another one.
    if (robots.size() >= 2) {
        std::sort(robots.begin(), robots.end(), [&](sky::Vec3 a, sky::Vec3 b) {
            return glm::distance(a, me) < glm::distance(b, me);
        });
        const sky::Vec3 shield = robots[0];
        const sky::Vec3 shooter = robots[1];
        const sky::Vec3 line = shield - shooter;
        if (glm::length(line) > 1e-3f) {
            // With the shooter at x = 0 and the shield at x = 4, the spot is x = 9, which puts the
            // shield between the two.
            const sky::Vec3 spot = shield + glm::normalize(line) * kCoverDistance;
            const sky::Vec3 to = spot - me;
            if (glm::length(to) > 0.8f) {
                want += glm::normalize(to) * 0.8f;
            }
        }
    }
    std::vector<sky::Vec3>& cores = m_cores;
    cores.clear();
    AddActivePositions(pool.l_coreBall, cores);
    if (!cores.empty()) {
        const auto nearest = *std::min_element(cores.begin(), cores.end(), [&](auto a, auto b) {
            return glm::distance(a, me) < glm::distance(b, me);
        });
        const sky::Vec3 to = nearest - me;
        if (glm::length(to) > 0.1f) {
            want += glm::normalize(to) * 1.2f;
        }
    }
    // The clamp keeps the index within 0 to 2 whatever the stage number. In an area, x and y of
    // each axis are its lower and upper bounds.
    const Area area = kAreas[std::size_t(std::clamp(DataHolder::GameStage(), 0, 2))];
    const float margin = 2.5f;
    if (me.x < area.x.x + margin) {
        want.x += 2.0f;
    } else if (me.x > area.x.y - margin) {
        want.x -= 2.0f;
    }
    if (me.z < area.z.x + margin) {
        want.z += 2.0f;
    } else if (me.z > area.z.y - margin) {
        want.z -= 2.0f;
    }
    // run() keeps only the direction of the wish, so without this cut a tiny remainder of opposing
    // pushes would press keys as firmly as a real one.
    return glm::length(want) < 0.35f ? sky::Vec3(0.0f) : want;
}

// Sends a key only when its state changes; m_held must therefore match what the input source was
// last told.
void AutoPilot::hold(sky::InputSource& input, int key, bool down) {
    if (m_held[std::size_t(key)] == down) {
        return;
    }
    m_held[std::size_t(key)] = down;
    input.sendKey(kKeys[std::size_t(key)], down);
}

void AutoPilot::steer(sky::World& world, sky::InputSource& input) {
    // Play again: Return on the game-over panel, whose first row is play again.
    const sky::SceneObject* manager = world.find("Game_Manager");
    const auto* nav = manager ? manager->getComponent<InGame_Navigation>() : nullptr;
    const bool onGameOver = nav && DataHolder::GameOver() &&
                            nav->menuID == InGame_Navigation::kGameOverPanel && !nav->navigating &&
                            !nav->changingMenu;
    // Pressed every other frame, so a press the menu was not ready for comes again.
    hold(input, 4, onGameOver && !m_held[4]);
    run(world, input);
}

// Leaves Return alone, so AppLoop can call it directly beside the menu walk. Without control the
// wish is zero, which releases all four arrows.
void AutoPilot::run(sky::World& world, sky::InputSource& input) {
    const sky::Vec3 want = DataHolder::CanControl() ? Direction(world) : sky::Vec3(0.0f);
    // Eight directions: a key per axis when that axis carries enough of the wish.
    const float length = glm::length(want);
    // A zero wish is not divided, which would give NaN. For example (2, 0, 1) becomes about (0.89,
    // 0, 0.45) and holds Up and Right, while (3, 0, 1) has only 0.32 on z and holds Right alone.
    const sky::Vec3 unit = length > 0.0f ? want / length : want;
    constexpr float kAxisShare = 0.38f; // about sin(22.5 degrees)
    hold(input, 0, unit.z > kAxisShare);
    hold(input, 1, unit.z < -kAxisShare);
    hold(input, 2, unit.x < -kAxisShare);
    hold(input, 3, unit.x > kAxisShare);
}

} // namespace skylorn

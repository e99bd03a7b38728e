/*
 * Numbers pooled robots each time they become active and finds them by that number. afterFrame()
 * compares an object's active state with the one seen() kept from the call before, so it has to
 * run after each frame or a short stay is missed.
 */
#include "app/robot_arrivals.h"

#include "arena/ObjPool.h"
#include "engine/scene/scene_object.h"
#include "robots/Bot_AI.h"

#include <algorithm>

namespace skylorn {

RobotArrivals::RobotArrivals() {
    m_seen.reserve(256);
}

void RobotArrivals::clear() {
    m_seen.clear();
    m_arrivals = 0;
}

// Looked up by object, so that a frame asks no robot for its components.
RobotArrivals::Seen& RobotArrivals::seen(const sky::SceneObject& robot) {
    const auto known = std::find_if(m_seen.begin(), m_seen.end(),
                                    [&robot](const Seen& s) { return s.robot == &robot; });
    if (known != m_seen.end()) {
        return *known;
    }
    const auto* ai = robot.getComponent<Bot_AI>();
    // Entered as inactive, so a robot already active when first met counts as an arrival in the
    // same frame.
    m_seen.push_back({&robot, ai ? ai->thisBotID : 0, 0, false});
    return m_seen.back();
}

void RobotArrivals::afterFrame(const ObjPool& pools) {
    for (const auto* pool :
         {&pools.l_bot01, &pools.l_bot02, &pools.l_bot03, &pools.l_bot04, &pools.l_bot05}) {
        for (const sky::SceneObject* robot : *pool) {
            Seen& s = seen(*robot);
            const bool active = robot->activeInHierarchy();
            // A reused robot takes a new number: arrival 1 may come back later as arrival 4.
            if (active && !s.active) {
                s.arrival = ++m_arrivals;
            }
            s.active = active;
        }
    }
}

int RobotArrivals::arrivalOf(int robotId) const {
    const auto seen = std::find_if(m_seen.begin(), m_seen.end(),
                                   [robotId](const Seen& s) { return s.id == robotId; });
    return seen == m_seen.end() ? 0 : seen->arrival;
}

const sky::SceneObject* RobotArrivals::robotArrived(int arrival) const {
    const auto seen = std::find_if(m_seen.begin(), m_seen.end(), [arrival](const Seen& s) {
        // An entry keeps its number after the robot has left, hence the test for active.
        return s.active && s.arrival == arrival;
    });
    return seen == m_seen.end() ? nullptr : seen->robot;
}

} // namespace skylorn

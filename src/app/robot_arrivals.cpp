#include "app/robot_arrivals.h"

#include "arena/ObjPool.h"
#include "engine/scene/scene_object.h"
#include "robots/Bot_AI.h"

#include <algorithm>

namespace skylorn {

namespace {

template <class F> void EachRobot(const ObjPool& pools, F&& f) {
    for (const auto* pool :
         {&pools.l_bot01, &pools.l_bot02, &pools.l_bot03, &pools.l_bot04, &pools.l_bot05}) {
        for (const sky::SceneObject* robot : *pool) {
            if (const auto* ai = robot->getComponent<Bot_AI>()) {
                f(ai->thisBotID, *robot);
            }
        }
    }
}

} // namespace

RobotArrivals::RobotArrivals() {
    m_seen.reserve(256);
}

void RobotArrivals::clear() {
    m_seen.clear();
    m_arrivals = 0;
}

void RobotArrivals::afterFrame(const ObjPool& pools) {
    EachRobot(pools, [this](int id, const sky::SceneObject& robot) {
        const bool active = robot.activeInHierarchy();
        auto seen =
            std::find_if(m_seen.begin(), m_seen.end(), [id](const Seen& s) { return s.id == id; });
        if (seen == m_seen.end()) {
            m_seen.push_back({id, 0, false});
            seen = m_seen.end() - 1;
        }
        if (active && !seen->active) {
            seen->arrival = ++m_arrivals;
        }
        seen->active = active;
    });
}

int RobotArrivals::arrivalOf(int robotId) const {
    const auto seen = std::find_if(m_seen.begin(), m_seen.end(),
                                   [robotId](const Seen& s) { return s.id == robotId; });
    return seen == m_seen.end() ? 0 : seen->arrival;
}

const sky::SceneObject* RobotArrivals::robotArrived(int arrival, const ObjPool& pools) const {
    const sky::SceneObject* found = nullptr;
    EachRobot(pools, [&](int id, const sky::SceneObject& robot) {
        if (robot.activeInHierarchy() && arrivalOf(id) == arrival) {
            found = &robot;
        }
    });
    return found;
}

} // namespace skylorn

#pragma once

#include <vector>

namespace sky {
class SceneObject;
}

namespace skylorn {

class ObjPool;

// Numbers the robots of a round by their arrival, 1 the first. The pools reuse robots and a
// replay's arena has pools of its own, so the arrival is what names the same robot in both.
// Robots arrive half a second apart at the least, so one frame brings one at most.
class RobotArrivals {
public:
    RobotArrivals();
    void clear();
    void afterFrame(const ObjPool& pools);
    int arrivalOf(int robotId) const; // 0 when that robot has not arrived in this round
    // The robot of that arrival while it is in the arena, else null.
    const sky::SceneObject* robotArrived(int arrival) const;

private:
    struct Seen {
        const sky::SceneObject* robot;
        int id;
        int arrival;
        bool active;
    };
    Seen& seen(const sky::SceneObject& robot);
    std::vector<Seen> m_seen; // every robot object of the arena, once
    int m_arrivals = 0;
};

} // namespace skylorn

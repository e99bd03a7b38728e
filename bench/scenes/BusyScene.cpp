/*
 * Fills a world with a grid of trigger spheres under one parent, and keeps each of them moving.
 * BuildBusyScene only creates and places the objects. From then on each BusyMover acts by itself:
 * start launches the routine that changes its scale, and update shifts its position.
 */
#include "BusyScene.h"

#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

#include <cmath>
#include <string>

namespace skylorn {

namespace {

// Drifts in a small circle and pulses on a routine, like a pooled shot or core would.
class BusyMover : public sky::Component {
public:
    explicit BusyMover(float phase) : m_phase(phase) {}

    void start() override { startRoutine(Pulse()); }

    void update() override {
        m_phase += time().deltaTime;
        sky::Vec3 p = transform().localPosition();
        // The step is a fixed 0.01 while the angle advances with time, so the circle's radius is
        // 0.01 / deltaTime, about 0.6 at 60 updates a second.
        p.x += 0.01f * std::cos(m_phase);
        p.z += 0.01f * std::sin(m_phase);
        transform().setLocalPosition(p);
    }

private:
    sky::Routine Pulse() {
        while (true) {
            co_await sky::wait(0.25f);
            // Counts 0 to 7 and wraps, so the scale climbs from 1.0 to 1.35 and drops back.
            m_pulses = (m_pulses + 1) % 8;
            transform().setLocalScale(sky::Vec3(1.0f + 0.05f * float(m_pulses)));
        }
    }

    float m_phase;
    int m_pulses = 0;
};

} // namespace

void BuildBusyScene(sky::World& world, int objectCount) {
    sky::SceneObject& group = world.createObject("group_busy");
    for (int i = 0; i < objectCount; ++i) {
        sky::SceneObject& o = world.createObject("busy_" + std::to_string(i), &group);
        // Forty columns, two units apart: object 85 lands in column 5, row 2, at (10, 0.5, 4).
        o.transform().setLocalPosition(sky::Vec3(float(i % 40) * 2.0f, 0.5f, float(i / 40) * 2.0f));
        o.addComponent<BusyMover>(float(i) * 0.1f);
        auto& volume = o.addComponent<sky::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 0.3f;
        o.addComponent<sky::Rigidbody>();
    }
}

} // namespace skylorn

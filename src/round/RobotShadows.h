#pragma once

namespace sky {
class Transform;
class World;
} // namespace sky

namespace skylorn {

// The projected shadows a robot borrows for its body while it is in the arena; the shadow
// manager on "group_shadows" lends them, and the robots sit below it.
class RobotShadows {
public:
    virtual ~RobotShadows() = default;

    // A free robot projector follows `body`; none when all are lent.
    virtual void LendShadow(sky::Transform* body) = 0;
    // The projector that follows `body` is free again.
    virtual void ReturnShadow(sky::Transform* body) = 0;
};

// The lender of the active "group_shadows"; none while simple graphics keep the group off, or
// in a scene without projected shadows.
RobotShadows* RobotShadowLender(const sky::World& world);

} // namespace skylorn

#include "round/RobotShadows.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StubLender : public sky::Component, public skylorn::RobotShadows {
public:
    void LendShadow(sky::Transform*) override {}
    void ReturnShadow(sky::Transform*) override {}
};

struct LenderCase {
    const char* name;
    const char* group; // the object's name
    bool active;
    bool lends;
    bool found;
};

// Robots look for their lender once, as they wake: only the lender on an active
// "group_shadows" counts, so simple graphics (the group switched off) leave them without.
class RobotShadowLenderCases : public testing::TestWithParam<LenderCase> {};

TEST_P(RobotShadowLenderCases, IsTheLenderOfTheActiveShadowGroup) {
    const LenderCase& c = GetParam();
    sky::World world;
    sky::SceneObject& group = world.createObject(c.group);
    StubLender* lender = c.lends ? &group.addComponent<StubLender>() : nullptr;
    group.setActive(c.active);
    EXPECT_EQ(skylorn::RobotShadowLender(world), c.found ? lender : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RobotShadowLenderCases,
    testing::Values(LenderCase{"ActiveGroup", "group_shadows", true, true, true},
                    LenderCase{"SwitchedOff", "group_shadows", false, true, false},
                    LenderCase{"GroupWithoutLender", "group_shadows", true, false, false},
                    LenderCase{"OtherGroup", "group_robots", true, true, false}),
    [](const testing::TestParamInfo<LenderCase>& p) { return std::string(p.param.name); });

} // namespace

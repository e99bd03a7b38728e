/*
 * Checks the order in which a world calls a component's hooks. A recorder component appends its
 * label and the hook's name to a vector held by the test, so the calls become a list that can be
 * compared whole. The two start-up hooks arrive inside addComponent, the rest with the first step.
 */
#include "engine/component.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sky::Component;
using sky::World;

struct Recorder : Component {
    Recorder(std::vector<std::string>* l, std::string name) : log(l), label(std::move(name)) {}
    std::vector<std::string>* log;
    std::string label;
    void awake() override { log->push_back(label + ".awake"); }
    void onEnable() override { log->push_back(label + ".onEnable"); }
    void start() override { log->push_back(label + ".start"); }
    void update() override { log->push_back(label + ".update"); }
    void lateUpdate() override { log->push_back(label + ".lateUpdate"); }
    void onDisable() override { log->push_back(label + ".onDisable"); }
};

TEST(Lifecycle, HooksRunInContractOrder) {
    World world;
    std::vector<std::string> log;
    auto& obj = world.createObject("a");
    obj.addComponent<Recorder>(&log, "A");
    // No step has run yet, so start must still be missing here.
    EXPECT_EQ(log, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    world.step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A.awake", "A.onEnable", "A.start", "A.update",
                                             "A.lateUpdate"}));
}

} // namespace

#include "arena_control/Shadow_Manager.h"

#include "engine/render/light.h"
#include "engine/render/light_projector.h"
#include "engine/render/shadow_receiver.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"
#include "round/RobotShadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using skylorn::Shadow_Manager;

// "group_shadows" with a character projector, eight robot projectors (only six are lent),
// three chick projectors and two receivers, as scene data names them; ten robots to lend to.
class ShadowManagerTest : public testing::Test {
protected:
    ShadowManagerTest() {
        sky::SceneObject& group = world.createObject("group_shadows");
        group.setActive(false);
        manager = &group.addComponent<Shadow_Manager>();
        const auto projector = [&](const std::string& name) {
            world.createObject(name, &group).addComponent<sky::LightProjector>();
            return name;
        };
        manager->charProjectorPath = projector("char_projector");
        for (int i = 1; i <= 8; ++i) {
            manager->botProjectorPaths.push_back(projector("bot_projector_" + std::to_string(i)));
        }
        for (int i = 1; i <= 3; ++i) {
            manager->chickProjectorPaths.push_back(
                projector("chick_projector_" + std::to_string(i)));
        }
        for (const char* name : {"receiver_a", "receiver_b"}) {
            world.createObject(name, &group).addComponent<sky::ShadowReceiver>();
            manager->receiverPaths.emplace_back(name);
        }
        group.setActive(true);
        for (std::size_t i = 0; i < robots.size(); ++i) {
            robots[i] = &world.createObject("bot_mesh_" + std::to_string(i));
        }
    }

    void Add(std::size_t robot) {
        manager->botToAdd = &robots[robot]->transform();
        manager->BotShadowAdd();
    }
    void Remove(std::size_t robot) {
        manager->botToRemove = &robots[robot]->transform();
        manager->BotShadowRemove();
    }
    // Which robot each lent projector casts for, -1 for none.
    std::vector<int> Lent() const {
        std::vector<int> owners;
        for (std::size_t p = 0; p < Shadow_Manager::kLentProjectors; ++p) {
            int owner = -1;
            for (std::size_t r = 0; r < robots.size(); ++r) {
                if (manager->bot_projectorScript[p]->target == &robots[r]->transform()) {
                    owner = int(r);
                }
            }
            owners.push_back(owner);
        }
        return owners;
    }
    bool HasShadow(std::size_t robot) const {
        const std::vector<int> owners = Lent();
        return std::find(owners.begin(), owners.end(), int(robot)) != owners.end();
    }

    sky::World world;
    Shadow_Manager* manager = nullptr;
    std::array<sky::SceneObject*, 10> robots{};
};

TEST_F(ShadowManagerTest, EveryRobotProjectorStartsFreeOnTheManager) {
    ASSERT_EQ(manager->bot_projectorScript.size(), 8u);
    for (const sky::LightProjector* projector : manager->bot_projectorScript) {
        EXPECT_EQ(projector->target, &manager->transform());
    }
}

// The seventh robot in the arena casts no shadow; once one of the six leaves, its projector
// goes to the next robot that comes, and the seventh, already there, stays without.
TEST_F(ShadowManagerTest, SixRobotsAtMostAndAFreedProjectorGoesToTheNextArrival) {
    for (std::size_t r = 0; r < 7; ++r) {
        Add(r);
    }
    EXPECT_EQ(Lent(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(HasShadow(6));
    EXPECT_EQ(manager->bot_projectorScript[6]->target, &manager->transform())
        << "projectors past the sixth are never lent";

    robots[3]->setActive(false);
    Remove(3);
    EXPECT_EQ(manager->bot_projectorScript[3]->target, &manager->transform());
    EXPECT_FALSE(HasShadow(6));
    Add(7);
    EXPECT_EQ(Lent(), (std::vector<int>{0, 1, 2, 7, 4, 5}));
}

// A robot that went back to its pool without giving its projector back still frees it: an
// inactive target counts as free, and is taken before a later projector on the manager.
TEST_F(ShadowManagerTest, AProjectorOnAnInactiveRobotIsTakenFirst) {
    Add(0);
    Add(1);
    Add(2);
    Remove(1); // projector 1 back on the manager
    robots[0]->setActive(false);
    Add(3);
    EXPECT_EQ(Lent(), (std::vector<int>{3, -1, 2, -1, -1, -1}));
    Add(4);
    EXPECT_EQ(Lent(), (std::vector<int>{3, 4, 2, -1, -1, -1}));
}

// The robots see the manager only as their lender; lending and giving back through it act as
// the manager's own calls do.
TEST_F(ShadowManagerTest, RobotsBorrowAndGiveBackThroughTheirInterface) {
    skylorn::RobotShadows& lender = *manager;
    lender.LendShadow(&robots[0]->transform());
    lender.LendShadow(&robots[1]->transform());
    lender.ReturnShadow(&robots[0]->transform());
    EXPECT_EQ(Lent(), (std::vector<int>{-1, 1, -1, -1, -1, -1}));
    lender.LendShadow(&robots[2]->transform());
    EXPECT_EQ(Lent(), (std::vector<int>{2, 1, -1, -1, -1, -1}));
}

TEST_F(ShadowManagerTest, RemovingARobotWithoutAProjectorChangesNothing) {
    for (std::size_t r = 0; r < 6; ++r) {
        Add(r);
    }
    const std::vector<int> before = Lent();
    Remove(8);
    EXPECT_EQ(Lent(), before);
}

TEST_F(ShadowManagerTest, TheStagesLightAndFloorGoToEveryProjectorAndReceiver) {
    sky::SceneObject& sun = world.createObject("main_light");
    auto& light = sun.addComponent<sky::Light>();
    sky::SceneObject& floor = world.createObject("floor");
    const auto tree = sky::Mesh::plane(sky::Vec2(20.0f, 20.0f), 1);
    manager->InsertMeshTree(tree, &floor.transform());
    manager->InsertMainLight(&light);
    for (const sky::ShadowReceiver* receiver : manager->s_shadowReceiver) {
        EXPECT_EQ(receiver->meshTree, tree);
        EXPECT_EQ(receiver->meshTransform, &floor.transform());
    }
    EXPECT_EQ(manager->char_projectorScript->light, &light);
    for (const auto* list : {&manager->bot_projectorScript, &manager->chick_projectorScript}) {
        for (const sky::LightProjector* projector : *list) {
            EXPECT_EQ(projector->light, &light);
        }
    }
}

// The character's projector follows whichever model is shown, and stays put when none is.
TEST_F(ShadowManagerTest, TheCharacterProjectorFollowsTheShownModel) {
    for (int i = 0; i < 8; ++i) {
        sky::SceneObject& model = world.createObject("char_mesh_" + std::to_string(i));
        model.setActive(false);
        manager->charMeshList.push_back(&model);
    }
    manager->charMeshList[4]->setActive(true);
    manager->CharShadow();
    EXPECT_EQ(manager->char_projectorScript->target, &manager->charMeshList[4]->transform());
    manager->charMeshList[4]->setActive(false);
    manager->CharShadow();
    EXPECT_EQ(manager->char_projectorScript->target, &manager->charMeshList[4]->transform());
    manager->charMeshList[1]->setActive(true);
    manager->CharShadow();
    EXPECT_EQ(manager->char_projectorScript->target, &manager->charMeshList[1]->transform());
}

} // namespace

/*
 * Poses a small leg hierarchy, steps the world and checks that the foot's shade ends up flat on
 * the floor below the leg, turned with the character. It then checks that the shade moves only on
 * steps that are drawn.
 */
#include "arena_control/obj_shadow_foot.h"

#include "core/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

// A model under a root, its leg swung and turned; the shade a child of the model.
TEST(obj_shadow_foot, LiesOnTheFloorUnderTheLegTurnedWithIt) {
    sky::World world;
    sky::SceneObject& root = world.createObject("player");
    root.transform().setPosition(sky::Vec3(30.0f, 0.76f, 20.0f));
    root.transform().setRotation(sky::euler(0.0f, 30.0f, 0.0f));
    sky::SceneObject& model = world.createObject("char", &root);
    // Cancels the root's height, 0.76 - 0.76 = 0, so the model's origin is at floor level.
    model.transform().setLocalPosition(sky::Vec3(0.0f, -0.76f, 0.0f));
    sky::SceneObject& hip =
        world.createObject("joint_legL", &world.createObject("joint_root", &model));
    hip.transform().setLocalPosition(sky::Vec3(-0.14f, 0.3f, 0.0f));
    sky::SceneObject& leg = world.createObject("leg", &hip);
    leg.transform().setLocalPosition(sky::Vec3(0.0f, -0.14f, 0.0f));
    sky::SceneObject& shade = world.createObject("shadow_foot_L", &model);
    auto& foot = shade.addComponent<skylorn::obj_shadow_foot>();
    // The path starts below the model, which is the shade's parent, and must match the object
    // names created above.
    foot.hierarquia = "joint_root/joint_legL/leg";
    foot.rotYplus = 15;

    for (const float swing : {-40.0f, 0.0f, 35.0f}) {
        SCOPED_TRACE(swing);
        hip.transform().setLocalRotation(sky::euler(swing, 0.0f, 0.0f));
        world.step(1.0f / 60.0f);
        const sky::Vec3 under = leg.transform().position();
        const sky::Vec3 at = shade.transform().position();
        EXPECT_NEAR(at.x, under.x, 1e-5f);
        EXPECT_NEAR(at.z, under.z, 1e-5f);
        EXPECT_NEAR(at.y, skylorn::obj_shadow_foot::kAboveFloor, 1e-5f);
        EXPECT_NEAR(shade.transform().up().y, 1.0f, 1e-4f) << "flat on the floor";
        // The root's 30 degrees plus the 15 of rotYplus; the hip's swing must not leak in.
        EXPECT_NEAR(shade.transform().eulerAngles().y, 45.0f, 0.01f);
    }

    // Unseen (Watch again running ahead) the shade rests; the next drawn frame puts it back.
    const sky::Vec3 rested = shade.transform().position();
    // From 35 to -20 degrees the leg, 0.14 from the hip, shifts by about 0.11 in world z, so a
    // shade that still followed it would be noticed.
    hip.transform().setLocalRotation(sky::euler(-20.0f, 0.0f, 0.0f));
    world.setRendering(false);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(shade.transform().position(), rested);
    world.setRendering(true);
    world.step(1.0f / 60.0f);
    EXPECT_NEAR(shade.transform().position().z, leg.transform().position().z, 1e-5f);
}

} // namespace

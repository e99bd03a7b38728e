/*
 * Turns the parent joint of an eye through a set of yaws and checks the grey that Bot_Eye writes
 * into the start colour of its particle system. Each case passes through three states in order:
 * dark on activation, the yaw's grey after a drawn step, then an untouched colour while rendering
 * is off and the grey again once it is back on.
 */
#include "robots/Bot_Eye.h"

#include "core/maths.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Glow {
    const char* name;
    float yaw;
    float grey; // 0 black, 1 white
};

class EyeGlow : public testing::TestWithParam<Glow> {};

// The ramp up runs from 65 to 90 degrees, so 77.5 is halfway. At 70.1 the plain ratio is 5.1 / 25
// = 0.204, and the expected 0.2 shows the grey held to hundredths.
INSTANTIATE_TEST_SUITE_P(
    Robots, EyeGlow,
    testing::Values(Glow{"FacingAwayIsBlack", 30.0f, 0.0f}, Glow{"RampStartIsBlack", 65.0f, 0.0f},
                    Glow{"HalfwayUpIsGrey", 77.5f, 0.5f}, Glow{"RampTopIsWhite", 90.0f, 1.0f},
                    Glow{"FacingTheCameraIsWhite", 180.0f, 1.0f},
                    Glow{"HalfwayDownIsGrey", 282.5f, 0.5f}, Glow{"InHundredths", 70.1f, 0.2f},
                    Glow{"OtherSideIsBlack", 330.0f, 0.0f}),
    [](const testing::TestParamInfo<Glow>& p) { return std::string(p.param.name); });

// The robot's upper body turned to a yaw, the eye a child of it.
TEST_P(EyeGlow, FollowsTheUpperBodysYaw) {
    sky::World world;
    sky::SceneObject& robot = world.createObject("bot");
    sky::SceneObject& joint = world.createObject("joint_middle", &robot);
    sky::SceneObject& eye = world.createObject("eye", &joint);
    // Kept inactive while the fields are wired, so the activation below finds both pointers and
    // the preset colour in place.
    robot.setActive(false);
    auto& glow = eye.addComponent<sky::ParticleSystem>();
    auto& lit = eye.addComponent<skylorn::Bot_Eye>();
    lit.flareParticle = &glow;
    lit.joint_middle = &joint.transform();
    joint.transform().setRotation(sky::euler(0.0f, GetParam().yaw, 0.0f));
    // Three unequal channels, so the zero and the equal red and green checked below can't be left
    // over from this preset.
    glow.startColour = sky::Color{0.3f, 0.6f, 0.9f, 1.0f};
    robot.setActive(true);
    EXPECT_EQ(glow.startColour.r, 0.0f); // dark until the first frame
    world.step(1.0f / 60.0f);
    EXPECT_NEAR(glow.startColour.r, GetParam().grey, 1e-5f);
    EXPECT_EQ(glow.startColour.g, glow.startColour.r);
    EXPECT_EQ(glow.startColour.a, 1.0f);

    // Unseen (Watch again running ahead) the flare's colour waits for the next drawn frame.
    glow.startColour = sky::Color{0.3f, 0.6f, 0.9f, 1.0f};
    world.setRendering(false);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(glow.startColour.b, 0.9f);
    world.setRendering(true);
    world.step(1.0f / 60.0f);
    EXPECT_NEAR(glow.startColour.r, GetParam().grey, 1e-5f);
}

} // namespace

/*
 * Checks how an eye's flare brightens and dims with the direction of the head that carries it. The
 * eye is a child of the head, so a test turns the head, steps the world, and then reads the
 * brightness in indice and the flare's start colour. The fixture lights the eye between 90 and 270
 * degrees and begins at 180, in the middle.
 */
#include "menus/Bot_Eye_Title.h"

#include "core/maths.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

using skylorn::Bot_Eye_Title;

constexpr float kFrame = 1.0f / 60.0f;

// Compares exactly, so it suits the two end colours; brightness in between is checked with a
// tolerance.
testing::AssertionResult SameColour(sky::Color a, sky::Color b) {
    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not (" << b.r << ", "
           << b.g << ", " << b.b << ", " << b.a << ")";
}

class Bot_Eye_TitleTest : public testing::Test {
protected:
    Bot_Eye_TitleTest() {
        flare = &eye.addComponent<sky::ParticleSystem>();
        control = &eye.addComponent<Bot_Eye_Title>();
        control->flareParticle = flare;
        control->angles = {90, 270};
        turn(180.0f);
        world.step(kFrame);
    }
    void turn(float degrees) { head.transform().setLocalRotation(sky::euler(0.0f, degrees, 0.0f)); }
    // Holds the head at each angle for a frame.
    void sweep(float from, float to, float step) {
        for (float y = from; step > 0 ? y <= to : y >= to; y += step) {
            turn(y);
            world.step(kFrame);
        }
    }

    // The order of these members matters: the world makes both objects, and the eye needs the head
    // as its parent.
    sky::World world;
    sky::SceneObject& head = world.createObject("joint_head");
    sky::SceneObject& eye = world.createObject("eye", &head);
    sky::ParticleSystem* flare = nullptr;
    Bot_Eye_Title* control = nullptr;
};

TEST_F(Bot_Eye_TitleTest, TheHeadAngleComesFromWhereItsForwardPoints) {
    // Pitch leaves the angle alone, -30 becomes 330, and half turns about x and z together point
    // forward the same way as a half turn about y.
    const struct {
        sky::Vec3 euler;
        float angle;
    } cases[] = {
        {{0, 0, 0}, 0.0f},     {{0, 90, 0}, 90.0f},    {{0, 270, 0}, 270.0f},
        {{0, -30, 0}, 330.0f}, {{20, 200, 0}, 200.0f}, {{180, 0, 180}, 180.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Bot_Eye_Title::HeadAngle(sky::euler(c.euler.x, c.euler.y, c.euler.z)), c.angle,
                    1e-3f)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST_F(Bot_Eye_TitleTest, LitFacingFrontDimmingPastTheSecondAngleDarkBeyondIt) {
    EXPECT_EQ(control->indice, 1.0f);
    EXPECT_TRUE(SameColour(flare->startColour, control->colorBranco));

    turn(280.0f);
    // A quarter of a second at that rate takes 1 down to 0.5. Alpha stays at 1, so the flare fades
    // to black and not to transparent.
    world.advance(0.25f); // 2 a second
    EXPECT_NEAR(control->indice, 0.5f, 0.05f);
    EXPECT_NEAR(flare->startColour.r, control->indice, 1e-6f);
    EXPECT_EQ(flare->startColour.a, 1.0f);

    // Far enough past the second angle the fade is skipped: one frame takes the remaining half
    // away.
    turn(345.0f);
    world.step(kFrame);
    EXPECT_EQ(control->indice, 0.0f) << "dark at once";
    EXPECT_TRUE(SameColour(flare->startColour, control->colorPreto));

    turn(60.0f);
    world.advance(0.25f);
    EXPECT_NEAR(control->indice, 0.5f, 0.05f) << "brightening towards the first angle";
    world.advance(0.5f);
    EXPECT_TRUE(SameColour(flare->startColour, control->colorBranco));
    // The rise may end a little above 1; back inside the lit range, a single frame sets exactly 1.
    EXPECT_GE(control->indice, 1.0f);
    turn(180.0f);
    world.step(kFrame);
    EXPECT_EQ(control->indice, 1.0f);
}

TEST_F(Bot_Eye_TitleTest, ActivationStartsDark) {
    eye.setActive(false);
    // Painted white while inactive, and no step follows, so the black can only come from the
    // activation.
    flare->startColour = control->colorBranco;
    eye.setActive(true);
    EXPECT_TRUE(SameColour(flare->startColour, control->colorPreto));
}

} // namespace

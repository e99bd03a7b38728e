/*
 * Opens the whole arena under a chosen control scheme and checks where the joystick's thumb stands
 * and when it is visible. Touches go in through the scripted input, Controls steers by them, and
 * the thumb's offset from the joystick is read back after the arena has stepped. Calling open
 * again replaces the arena, so the pointers to the thumb and to Controls are looked up anew each
 * time.
 */
#include "player/VirtualJoystick_Thumb.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/headless/scripted_input_source.h"
#include "player/Controls.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

using skylorn::Controls;
using skylorn::DataHolder;

// The arena with a control scheme chosen, once the character can be steered.
class JoystickThumb : public testing::Test {
protected:
    void open(int scheme) {
        arena.reset(); // one arena at a time: they share the game's static state
        arena = std::make_unique<skytest::StageBase>([scheme](sky::World&) {
            DataHolder::op_Settings[DataHolder::kControlScheme] = scheme;
        });
        // Ten seconds take the arena past its opening, until the character can be steered.
        arena->advance(10.0f);
        thumb = &sky::Camera::main(arena->world)
                     ->sceneObject()
                     .getComponentInChildren<skylorn::VirtualJoystick_Thumb>()
                     ->sceneObject();
        controls = &DataHolder::player01->component<Controls>();
    }
    bool shown() const { return thumb->component<sky::SpriteRenderer>().enabled(); }
    // Where the thumb stands from the joystick's centre, in the camera's plane.
    sky::Vec2 offset() const {
        // Local positions are subtracted, which gives an offset in the camera's plane whatever way
        // the camera is turned.
        const sky::Vec3 d = thumb->transform().localPosition() -
                            controls->joystickSprite->transform().localPosition();
        return {d.x, d.y};
    }
    sky::Vec2 joystickOnScreen() const {
        return sky::Vec2(
            sky::Camera::main(arena->world)
                ->worldToScreenPoint(controls->joystickSprite->transform().position()));
    }

    std::unique_ptr<skytest::StageBase> arena;
    sky::SceneObject* thumb = nullptr;
    Controls* controls = nullptr;
};

TEST_F(JoystickThumb, RestsOnTheFixedJoystickAndLeansTheWayTheFingerSteers) {
    open(Controls::FixedJoystick);
    ASSERT_TRUE(shown());
    EXPECT_NEAR(glm::length(offset()), 0.0f, 1e-5f) << "no finger: it rests on the centre";

    struct Case {
        const char* name;
        sky::Vec2 towards; // pixels from the joystick's centre
        sky::Vec2 leans;   // the thumb's direction
    };
    const Case cases[] = {{"right", {200.0f, 0.0f}, {1.0f, 0.0f}},
                          {"up", {0.0f, 200.0f}, {0.0f, 1.0f}},
                          {"left", {-200.0f, 0.0f}, {-1.0f, 0.0f}}};
    sky::ScriptedInputSource& input = sky::scriptedInput(arena->world.platform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.touchBegin(0, joystickOnScreen() + c.towards);
        // Two frames, because a finger that has just touched down does not steer until the frame
        // after.
        arena->step(2);
        EXPECT_TRUE(shown());
        // The thumb leans by a fixed 0.06 in local units along the steering direction; the 200
        // pixels to the finger do not set the length.
        EXPECT_NEAR(glm::distance(offset(), c.leans * 0.06f), 0.0f, 1e-4f);
        input.touchEnd(0);
        arena->step(2);
        EXPECT_NEAR(glm::length(offset()), 0.0f, 1e-5f) << "lifted: back on the centre";
    }
}

// Opens two arenas in turn: one whose scheme has no joystick, and one where the joystick is in use
// until the game is paused.
TEST_F(JoystickThumb, HidesWithTheJoystick) {
    open(Controls::Keys);
    EXPECT_FALSE(shown()) << "keys show no joystick";
    open(Controls::FixedJoystick);
    arena->press(sky::Key::Escape);
    // Stops here if Escape did not pause, as the check below would then say nothing about the
    // pause.
    ASSERT_TRUE(DataHolder::GamePaused());
    EXPECT_FALSE(shown()) << "the pause hides the joystick";
}

} // namespace

/*
 * Feeds hand-made SDL mouse events to a real SdlInputSource and checks that the character runs the
 * way the held right button leans the virtual phone. The fixture swaps that source into an
 * otherwise headless platform and hands the platform to the world, which then owns both. Events go
 * straight to the source, and the next world step lets Controls read the resulting tilt.
 */
#include "engine/collision/character_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "platform/platform.h"
#include "player/Controls.h"
#include "scenes/GameState.h"
#include "sdl/sdl_input_source.h"
#include "state/DataHolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using skylorn::Controls;
using skylorn::DataHolder;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// On a desktop without an accelerometer the right mouse button tilts a virtual phone, so the
// tilt scheme can be played with the mouse.
class ControlsDesktopTilt : public ::testing::Test {
protected:
    ControlsDesktopTilt() {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        auto input = std::make_unique<sky::SdlInputSource>(kWidth, kHeight);
        // Kept as a plain pointer because ownership moves to the platform and then to the world;
        // it is valid as long as the world lives.
        source = input.get();
        platform.input = std::move(input);
        world = std::make_unique<sky::World>(std::move(platform));

        skylorn::ResetGameState();
        DataHolder::op_Settings[4] = Controls::Tilt;
        sky::SceneObject& joystick = world->createObject("joystick");
        joystick.addComponent<sky::SpriteRenderer>();
        player = &world->createObject("player01");
        player->setActive(false);
        player->addComponent<sky::CharacterController>();
        player->addComponent<Controls>().joystickSprite = &joystick;
        player->setActive(true);
        // Control is granted after this step, since the start-up of Controls would withdraw it
        // again.
        world->step(kFrame);
        DataHolder::CanControl(true);
    }
    ~ControlsDesktopTilt() override { skylorn::ResetGameState(); }

    void rightButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_RIGHT;
        // An ordinary mouse; SDL marks mouse events made from touches with SDL_TOUCH_MOUSEID
        // instead.
        event.button.which = 0;
        event.button.x = x;
        event.button.y = y;
        source->handleEvent(event);
    }

    void moveMouse(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = 0;
        event.motion.x = x;
        event.motion.y = y;
        source->handleEvent(event);
    }

    sky::Vec3 runFrame() {
        const sky::Vec3 before = player->transform().position();
        world->step(kFrame);
        return player->transform().position() - before;
    }

    sky::SdlInputSource* source = nullptr;
    std::unique_ptr<sky::World> world;
    sky::SceneObject* player = nullptr;
    // A lean past the threshold gives the full speed however far it goes, so one length serves for
    // both directions.
    const float run = Controls::kDefaultSpeed * kFrame;
};

TEST_F(ControlsDesktopTilt, TheHeldRightButtonLeansTheWayOfTheMouse) {
    const sky::Vec3 still = runFrame();
    EXPECT_EQ(still, sky::Vec3(0.0f));

    rightButton(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2);
    EXPECT_EQ(runFrame(), sky::Vec3(0.0f)) << "at the window's centre the phone lies flat";

    // The rows run from 0 to 719 with their middle at 359.5, so row 360 is half a pixel off and z
    // is compared with a tolerance.
    moveMouse(kWidth - 1, kHeight / 2);
    const sky::Vec3 right = runFrame();
    EXPECT_NEAR(right.x, run, 1e-3f);
    EXPECT_NEAR(right.z, 0.0f, 1e-3f); // a pixel off the centre row leans a hair

    // SDL counts y downwards from the top, so y = 0 has to come out as a run along +z.
    moveMouse(kWidth / 2, 0); // the top of the window
    const sky::Vec3 up = runFrame();
    EXPECT_NEAR(up.z, run, 1e-3f);
    EXPECT_NEAR(up.x, 0.0f, 1e-3f);

    rightButton(SDL_MOUSEBUTTONUP, kWidth / 2, 0);
    EXPECT_EQ(runFrame(), sky::Vec3(0.0f)) << "letting go lays it flat again";
}

} // namespace

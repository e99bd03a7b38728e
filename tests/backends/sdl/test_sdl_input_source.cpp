/*
 * Checks how SDL motion and mouse events become the acceleration the game reads. The fixture puts
 * an SdlInputSource into a headless platform and feeds it events directly through handleEvent, not
 * through SDL's queue; input() then steps the world so that the new state reaches sky::Input.
 * Virtual pads supply the devices, and the mouse gives the tilt whenever no pad's reading is in
 * use.
 */
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "platform/platform.h"
#include "sdl/sdl_input_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using sky::SdlInputSource;
using sky::Vec3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
// Readings are in m/s² and the game's values in g, so a reading of one g must come out with length
// 1.
constexpr float g = SDL_STANDARD_GRAVITY;

testing::AssertionResult Near(Vec3 a, Vec3 b) {
    // Compares by distance, since the division by gravity leaves rounding errors.
    if (glm::length(a - b) < 1e-5f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// The cases together pin the mapping (x, y, z) to (-x, z, -y) / g. Held flat, (0, g, 0) becomes
// (0, 0, -1): SDL reports the push against gravity, the game reads gravity itself.
TEST(SdlInputSourceAxes, AGamepadHeldFlatReadsAsAPhoneLyingFaceUpInItsPlace) {
    const struct {
        const char* name;
        Vec3 reading; // what SDL reports, m/s²
        Vec3 gravity; // what the game reads, g
    } cases[] = {
        {"held flat", {0.0f, g, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {"right side down", {-g, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"far end down", {0.0f, 0.0f, g}, {0.0f, 1.0f, 0.0f}},
        {"near end down", {0.0f, 0.0f, -g}, {0.0f, -1.0f, 0.0f}},
        {"upside down", {0.0f, -g, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(SdlInputSource::fromGamepadAxes(c.reading), c.gravity)) << c.name;
    }
}

// Virtual gamepads stand for real ones: SDL opens them as game controllers, and the test
// sends the sensor readings a pad with an accelerometer would.
class SdlInputSourceTest : public testing::Test {
protected:
    SdlInputSourceTest() {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        auto input = std::make_unique<SdlInputSource>(kWidth, kHeight);
        // Taken before the move; the world owns the source afterwards and the pointer stays good
        // while the world lives.
        source = input.get();
        platform.input = std::move(input);
        world = std::make_unique<sky::World>(std::move(platform));
        world->step(kFrame);
    }
    ~SdlInputSourceTest() override {
        for (const int index : m_attached) {
            SDL_JoystickDetachVirtual(index);
        }
    }

    // Returns the pad's instance id.
    SDL_JoystickID plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Motion Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_attached.push_back(index);
        SDL_Event event{};
        event.type = SDL_CONTROLLERDEVICEADDED;
        // For this event SDL puts the device index in which; removal and sensor events carry the
        // instance id, which is why the id is what gets returned.
        event.cdevice.which = index;
        source->handleEvent(event);
        return SDL_JoystickGetDeviceInstanceID(index);
    }
    void unplug(SDL_JoystickID pad) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERDEVICEREMOVED;
        event.cdevice.which = pad;
        source->handleEvent(event);
    }
    void report(SDL_JoystickID pad, Vec3 reading) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERSENSORUPDATE;
        event.csensor.which = pad;
        event.csensor.sensor = SDL_SENSOR_ACCEL;
        event.csensor.data[0] = reading.x;
        event.csensor.data[1] = reading.y;
        event.csensor.data[2] = reading.z;
        source->handleEvent(event);
    }
    void holdRightButtonAt(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_RIGHT;
        event.button.x = x;
        event.button.y = y;
        source->handleEvent(event);
    }
    const sky::Input& input() {
        world->step(kFrame);
        return world->input();
    }

    SdlInputSource* source = nullptr;
    std::unique_ptr<sky::World> world;

private:
    std::vector<int> m_attached;
};

TEST_F(SdlInputSourceTest, WithoutASensorTheMouseStandsIn) {
    EXPECT_TRUE(input().tiltFromMouse());
    EXPECT_TRUE(source->tiltFromMouse());
    // The last pixel column at half height: a lean to the right without one up or down.
    holdRightButtonAt(kWidth - 1, kHeight / 2);
    EXPECT_GT(input().acceleration().x, 0.4f);
}

TEST_F(SdlInputSourceTest, AGamepadsAccelerometerTiltsFromItsFirstReadingUntilItIsUnplugged) {
    const SDL_JoystickID pad = plugIn();
    EXPECT_TRUE(input().tiltFromMouse()) << "nothing read yet";
    // By the mapping above, (-0.5g, 0.866g, 0) gives (0.5, 0, -0.866), a pad leaning 30 degrees to
    // the right.
    report(pad, {-0.5f * g, 0.866f * g, 0.0f});
    EXPECT_FALSE(input().tiltFromMouse());
    EXPECT_TRUE(Near(input().acceleration(), {0.5f, 0.0f, -0.866f}));

    holdRightButtonAt(0, 0);
    EXPECT_TRUE(Near(input().acceleration(), {0.5f, 0.0f, -0.866f})) << "the mouse is not asked";
    // A second pad reports while the first is in use, and its reading must not replace the first
    // one's.
    const SDL_JoystickID second = plugIn();
    report(second, {0.0f, 0.0f, g});
    EXPECT_TRUE(Near(input().acceleration(), {0.5f, 0.0f, -0.866f})) << "one pad gives the tilt";

    // The second pad's earlier reading was not kept, so the mouse takes over until that pad
    // reports again. The button pressed at (0, 0) is still held and now counts.
    unplug(pad);
    EXPECT_TRUE(input().tiltFromMouse()) << "until the other pad reports";
    EXPECT_LT(input().acceleration().x, -0.4f) << "the held button leans to the top left";
    report(second, {0.0f, 0.0f, g});
    EXPECT_FALSE(input().tiltFromMouse());
    EXPECT_TRUE(Near(input().acceleration(), {0.0f, 1.0f, 0.0f}));
}

} // namespace

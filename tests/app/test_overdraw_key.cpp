/*
 * Drives the key that switches the overdraw view, against a headless platform whose recording
 * device reports whether the view is on. The variable sets the starting state when an OverdrawKey
 * is built; after that, each frame steps the world and then lets the key look at the input. The
 * device outlives each key, so a test must account for the view left by the previous one.
 */
#include "app/overdraw_key.h"

#include "engine/scene/world.h"
#include "platform/headless/recording_render_device.h"
#include "platform/headless/scripted_input_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using skylorn::OverdrawKey;

constexpr float kFrame = 1.0f / 60.0f;

// The renderer is replaced before the world takes the platform, so the fixture can ask for the
// recording device by type.
sky::Platform PlatformWithARecordingDevice() {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.renderer = std::make_unique<sky::RecordingRenderDevice>();
    return platform;
}

sky::Environment WithOverdraw(std::optional<std::string> value) {
    return [value](std::string_view name) -> std::optional<std::string> {
        return name == OverdrawKey::kVariable ? value : std::nullopt;
    };
}

class OverdrawKeyTest : public testing::Test {
protected:
    // The key looks at the world after the step, so a scripted press has to be made before this
    // call.
    void frame(OverdrawKey& key) {
        world.step(kFrame);
        key.afterStep(world);
    }
    // The release gets a frame of its own; otherwise the next press would look like the same one
    // still held.
    void pressF4(OverdrawKey& key) {
        input.pressKey(sky::Key::F4);
        frame(key);
        input.releaseKey(sky::Key::F4);
        frame(key);
    }

    // Must stay the first member: the two references below are initialised from its platform, and
    // members are built in declaration order.
    sky::World world{PlatformWithARecordingDevice()};
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    sky::RecordingRenderDevice& device = sky::recordingRenderDevice(world.platform());
};

// The variable decides how the window opens, so that a screenshot run can save the view.
TEST_F(OverdrawKeyTest, TheVariableOpensWithTheViewOn) {
    struct Case {
        std::optional<std::string> value;
        bool on;
    };
    const Case cases[] = {{std::nullopt, false}, {"", false}, {"0", false}, {"1", true}};
    for (const Case& c : cases) {
        // Starts from the opposite state, so a constructor that left the device alone would fail
        // every row, including those that expect the view off.
        device.setOverdrawView(!c.on);
        const OverdrawKey key(WithOverdraw(c.value), device);
        EXPECT_EQ(device.overdrawView(), c.on) << (c.value ? *c.value : "unset");
    }
}

// Each press switches once, however long the key is held.
TEST_F(OverdrawKeyTest, F4SwitchesTheViewOnAndOff) {
    OverdrawKey key(WithOverdraw(std::nullopt), device);
    pressF4(key);
    EXPECT_TRUE(device.overdrawView());
    input.pressKey(sky::Key::F4);
    // The view is on before this press. Ten frames are an even number, so switching on each of
    // them would end with the view on again and fail the check.
    for (int i = 0; i < 10; ++i) {
        frame(key);
    }
    EXPECT_FALSE(device.overdrawView()) << "held for ten frames: one switch";
    input.releaseKey(sky::Key::F4);
    frame(key);
    pressF4(key);
    EXPECT_TRUE(device.overdrawView());
}

} // namespace

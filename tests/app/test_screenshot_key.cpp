/*
 * Runs ScreenshotKey against a headless world, once with the main menu loaded and once with the
 * arena stage, and checks the picture it writes and the notice it puts up. The fixture sets the
 * static DataHolder values, loads the scene named by the test parameter and lets ten frames pass;
 * pressF12 then feeds a press and a release through the scripted input. The key gets its turn
 * after each step of the world. The recording device keeps the screenshots with the texts in them
 * as well as the texts of the last frame, and the tests compare the two.
 */
#include "app/screenshot_key.h"

#include "core/log.h"
#include "engine/scene/world.h"
#include "platform/headless/recording_render_device.h"
#include "platform/headless/scripted_input_source.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using skylorn::DataHolder;
using skylorn::ScreenshotKey;

constexpr float kFrame = 1.0f / 60.0f;

// The recording device has to be in the platform before the world takes it over, because the
// fixture later fetches that device back out of world.platform().
sky::Platform PlatformWithARecordingDevice() {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.renderer = std::make_unique<sky::RecordingRenderDevice>();
    return platform;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// F12 in either scene, headless, with the pictures folder and the data folder in a folder
// of the test's own.
class ScreenshotKeyTest : public testing::TestWithParam<std::string_view> {
protected:
    // The members are already built when this body runs, so the static state is set after the
    // world exists but before a scene is loaded. Index 1 of op_Settings is the notice's language:
    // 0 gives the English texts most tests look for, and the language test changes it to 3.
    ScreenshotKeyTest() {
        DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
        DataHolder::op_Options.fill(0);
        DataHolder::op_Statistics.fill(0);
        DataHolder::GameStage(0);
        DataHolder::GameMode(0);
        DataHolder::FirstPlay(GetParam() == skylorn::kMainMenuScene);
        world.addScene(std::string(skylorn::kStageBaseScene), [](sky::World& w) {
            skylorn::BuildStageBaseScene(w, skylorn::ArenaClips(w));
        });
        world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
        world.loadSceneNow(GetParam());
        frames(10);
    }
    // The DataHolder values are static and outlive the fixture, so they are put back for the next
    // test. player01 is cleared because the world and its objects are destroyed right after this
    // body, and the pointer must not outlast them.
    ~ScreenshotKeyTest() override {
        DataHolder::player01 = nullptr;
        DataHolder::CanControl(false);
        DataHolder::GamePaused(false);
        DataHolder::GameOver(false);
        DataHolder::FirstPlay(true);
        DataHolder::op_Settings = {};
    }

    // The function returned holds its own copy of the root path. Names other than these three read
    // as unset, so the variables of the machine running the tests play no part.
    sky::Environment environment() const {
        const fs::path root = folder.path();
        return [root](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") {
                return root.string();
            }
            if (name == "XDG_CONFIG_HOME") {
                return (root / "config").string();
            }
            if (name == "XDG_PICTURES_DIR") {
                return (root / "Pictures").string();
            }
            return std::nullopt;
        };
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.step(kFrame);
            key.afterStep(world);
        }
    }
    // Takes two frames, one with the key down and one after its release. The release is what lets
    // a second call count as a new press.
    void pressF12() {
        input.pressKey(sky::Key::F12);
        frames(1);
        input.releaseKey(sky::Key::F12);
        frames(1);
    }

    // The order of these members matters, as they are built from top to bottom: key uses folder's
    // path and world's asset folder, and input and device refer to parts of world's platform.
    skytest::TempFolder folder;
    sky::World world{PlatformWithARecordingDevice()};
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    sky::RecordingRenderDevice& device = sky::recordingRenderDevice(world.platform());
    ScreenshotKey key{environment(), folder.path() / "data",
                      world.platform().assetDir / "texts" / "notices.xml"};
};

INSTANTIATE_TEST_SUITE_P(BothScenes, ScreenshotKeyTest,
                         testing::Values(skylorn::kMainMenuScene, skylorn::kStageBaseScene),
                         [](const auto& param) {
                             // gtest wants these names unique and alphanumeric, so they are
                             // spelled out here and not taken from the scene names.
                             return param.param == skylorn::kMainMenuScene ? "MainMenu" : "Arena";
                         });

TEST_P(ScreenshotKeyTest, F12WritesAPictureAndShowsANoticeForTwoSeconds) {
    pressF12();
    ASSERT_EQ(device.screenshots().size(), 1u);
    const sky::RecordingRenderDevice::Screenshot& shot = device.screenshots()[0];
    EXPECT_EQ(shot.file.parent_path(), folder.path() / "Pictures" / "Skylorn");
    EXPECT_TRUE(
        std::regex_match(shot.file.filename().string(), std::regex(R"(skylorn-\d{8}-\d{6}\.png)")))
        << shot.file;
    std::ifstream written(shot.file, std::ios::binary);
    // The file is read in binary mode so that the line-end bytes inside the PNG signature arrive
    // unchanged. The expected literal has exactly eight bytes and no zero among them, so the whole
    // signature is compared.
    std::string signature(8, '\0');
    written.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(Shows(shot.texts, "Screenshot saved")) << "the picture is of the game alone";
    EXPECT_TRUE(Shows(device.lastTexts(), "Screenshot saved"));

    // Two seconds are about 120 frames. pressF12 has already used up to two of them, so some 110
    // more end near frame 112 with the notice still up, and 12 more end near frame 124 with it
    // gone. The margins also absorb the frame that cutting the quotient to an int can lose.
    frames(int(ScreenshotKey::kNoticeSeconds / kFrame) - 10);
    EXPECT_TRUE(Shows(device.lastTexts(), "Screenshot saved")) << "still up before two seconds";
    frames(12);
    EXPECT_FALSE(Shows(device.lastTexts(), "Screenshot saved")) << "gone after two seconds";
}

TEST_P(ScreenshotKeyTest, AnotherPressNeverOverwritesTheFirstPicture) {
    pressF12();
    pressF12();
    ASSERT_EQ(device.screenshots().size(), 2u);
    // Both presses fall within four frames, usually in the same second, so a name made from the
    // time alone could come out twice. The names have to differ even then.
    EXPECT_NE(device.screenshots()[0].file, device.screenshots()[1].file);
    EXPECT_TRUE(fs::exists(device.screenshots()[0].file));
    EXPECT_TRUE(fs::exists(device.screenshots()[1].file));
}

TEST_P(ScreenshotKeyTest, APictureThatCannotBeWrittenSaysSoOnScreenAndOnStderr) {
    device.failScreenshots("No space left on device");
    sky::setLogCapture(true);
    // Clearing first keeps earlier log lines from satisfying the search below. The text is copied
    // into a string before capture is switched off, so the checks do not depend on what the log
    // keeps afterwards.
    sky::clearCapturedLog();
    pressF12();
    const std::string log(sky::capturedLog());
    sky::setLogCapture(false);
    EXPECT_TRUE(Shows(device.lastTexts(), "Could not save the screenshot"));
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
}

TEST_P(ScreenshotKeyTest, TheNoticeIsInThePlayersLanguage) {
    // Set after the key was built and the scene loaded, so the notice has to follow the setting as
    // it is now and not as it was at the start.
    DataHolder::op_Settings[1] = 3; // FRA
    pressF12();
    EXPECT_TRUE(Shows(device.lastTexts(), "Capture d’écran enregistrée"));
}

TEST_P(ScreenshotKeyTest, APicturesFolderThatCannotBeMadeLeavesThePictureInTheDataFolder) {
    // A plain file takes the folder's name, so no folder can be made there or below it. The
    // temporary stream closes at the end of this statement, which puts the file in place before
    // the press.
    std::ofstream(folder.path() / "Pictures") << "a file where the folder should be";
    pressF12();
    ASSERT_EQ(device.screenshots().size(), 1u);
    EXPECT_EQ(device.screenshots()[0].file.parent_path(), folder.path() / "data");
    EXPECT_TRUE(Shows(device.lastTexts(), "Screenshot saved"));
}

} // namespace

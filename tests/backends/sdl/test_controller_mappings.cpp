#include "sdl/controller_mappings.h"

#include "core/log.h"
#include "platform/platform.h"
#include "sdl/desktop_module.h"
#include "support/hidden_gl_window.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pads no SDL release knows, so that only the test's own lines name them.
constexpr const char* kPadA = "03000000aaaa0000bbbb000000007e57";
constexpr const char* kPadB = "03000000cccc0000dddd000000007e57";

std::string Line(const char* guid, const char* name) {
    return std::string(guid) + "," + name +
           ",a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,";
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The name SDL's mapping for a pad gives it; empty without a mapping.
std::string MappedName(const char* guid) {
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    if (!mapping) {
        return {};
    }
    const std::string text = mapping;
    SDL_free(mapping);
    const std::size_t first = text.find(',');
    return text.substr(first + 1, text.find(',', first + 1) - first - 1);
}

std::size_t Lines(std::string_view text) {
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

// The mappings go in before the game controller subsystem starts, as the game adds them;
// each test starts it once and stops it, which forgets every mapping for the next test.
class ControllerMappings : public testing::Test {
protected:
    ControllerMappings() {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    ~ControllerMappings() override {
        sky::setLogCapture(false);
        if (m_started) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }
    void startControllers() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        m_started = true;
    }
    fs::path content() const { return folder.path() / "content"; }
    fs::path data() const { return folder.path() / "data"; }
    std::vector<fs::path> files() const { return sky::controllerMappingFiles(content(), data()); }

    skytest::TempFolder folder;
    skytest::ScopedEnv noConfigFile{"SDL_GAMECONTROLLERCONFIG_FILE", nullptr};
    skytest::ScopedEnv noConfig{"SDL_GAMECONTROLLERCONFIG", nullptr};

private:
    bool m_started = false;
};

TEST_F(ControllerMappings, TheContentFolderIsTriedFirstThenTheDataFolder) {
    EXPECT_EQ(files(), (std::vector<fs::path>{content() / "gamecontrollerdb.txt",
                                              data() / "gamecontrollerdb.txt"}));
    EXPECT_EQ(sky::controllerMappingFiles(content(), std::nullopt),
              std::vector<fs::path>{content() / "gamecontrollerdb.txt"});
    startControllers();
}

TEST_F(ControllerMappings, ThePlayersOwnLineWinsOverTheShippedOne) {
    Write(content() / "gamecontrollerdb.txt", "# shipped with the game\n" + Line(kPadA, "Shipped") +
                                                  "\n" + Line(kPadB, "OnlyShipped") + "\n");
    Write(data() / "gamecontrollerdb.txt", Line(kPadA, "Players") + "\r\n");
    EXPECT_EQ(sky::addControllerMappings(files()), 3);
    startControllers();
    EXPECT_EQ(MappedName(kPadA), "Players");
    EXPECT_EQ(MappedName(kPadB), "OnlyShipped");
    EXPECT_EQ(sky::capturedLog(), "");
}

TEST_F(ControllerMappings, MissingFilesAreSkippedWithoutAWord) {
    EXPECT_EQ(sky::addControllerMappings(files()), 0);
    startControllers();
    EXPECT_EQ(MappedName(kPadA), "");
    EXPECT_EQ(sky::capturedLog(), "");
}

TEST_F(ControllerMappings, LinesForOtherSystemsAreNoFault) {
    Write(content() / "gamecontrollerdb.txt",
          std::string(kPadB) + ",Elsewhere,a:b0,platform:Windows,\n" + Line(kPadA, "Here") + "\n");
    EXPECT_EQ(sky::addControllerMappings(files()), 1);
    startControllers();
    EXPECT_EQ(MappedName(kPadA), "Here");
    EXPECT_EQ(MappedName(kPadB), "");
    EXPECT_EQ(sky::capturedLog(), "");
}

TEST_F(ControllerMappings, TheFileSdlGameControllerConfigFileNamesWinsOverOurs) {
    const fs::path own = folder.path() / "mine.txt";
    Write(own, Line(kPadA, "FromTheVariable") + "\n");
    const skytest::ScopedEnv configFile("SDL_GAMECONTROLLERCONFIG_FILE", own.c_str());
    Write(content() / "gamecontrollerdb.txt",
          Line(kPadA, "Shipped") + "\n" + Line(kPadB, "OnlyShipped") + "\n");
    sky::addControllerMappings(files());
    startControllers();
    EXPECT_EQ(MappedName(kPadA), "FromTheVariable");
    EXPECT_EQ(MappedName(kPadB), "OnlyShipped");
}

TEST_F(ControllerMappings, EachBadFileIsOneLineOnStderrAndTheRestStillLoads) {
    fs::create_directories(content() / "gamecontrollerdb.txt"); // a folder where the file goes
    Write(data() / "gamecontrollerdb.txt",
          "not a mapping\n" + Line(kPadA, "Good") + "\nzz,also bad\n");
    EXPECT_EQ(sky::addControllerMappings(files()), 1);
    startControllers();
    EXPECT_EQ(MappedName(kPadA), "Good");
    const std::string log(sky::capturedLog());
    EXPECT_EQ(Lines(log), 2u) << log;
    EXPECT_NE(
        log.find((content() / "gamecontrollerdb.txt").string() + " skipped: it is not a file"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("2 lines not understood, the first line 1"), std::string::npos) << log;
}

// The desktop module's start, as the game has it open the window: the mappings are in before
// its input starts the pads.
TEST(ControllerMappingsAtStart, TheDesktopPlatformOpensWithTheDataFoldersMappings) {
    if (!skytest::WindowTestsRun()) {
        GTEST_SKIP() << "needs a display; run by the desktop_display test";
    }
    skytest::TempFolder folder;
    const fs::path own = folder.path() / "mine.txt";
    Write(own, Line(kPadB, "FromTheVariable") + "\n");
    const skytest::ScopedEnv configFile("SDL_GAMECONTROLLERCONFIG_FILE", own.c_str());
    Write(folder.path() / "gamecontrollerdb.txt",
          Line(kPadA, "Players") + "\n" + Line(kPadB, "Players") + "\n");
    sky::PlatformOptions options;
    options.headless = false;
    options.width = 320;
    options.height = 200;
    options.dataDir = folder.path();
    sky::Platform platform = sky::openDesktop(options, options.dataDir);
    ASSERT_NE(platform.renderer, nullptr) << "the window did not open";
    EXPECT_EQ(MappedName(kPadA), "Players");
    EXPECT_EQ(MappedName(kPadB), "FromTheVariable");
}

} // namespace

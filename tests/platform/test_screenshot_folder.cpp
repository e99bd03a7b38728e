/*
 * Tests how the pictures folder is found, how the screenshot folder is made from it, and how a
 * screenshot file gets its name. The environment is handed in as a lookup function, so the tests
 * leave the real process environment alone. Paths are written with "@" and filled in with the
 * temporary folder of the running test, both in the variables and in the expected result. The
 * folder tests also look at the disk, since choosing a folder creates it.
 */
#include "platform/screenshot_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An environment of the test's own; "@" in a value stands for the test's folder.
sky::Environment EnvironmentOf(std::map<std::string, std::string> variables, const fs::path& root) {
    // The map came by value, so filling in the folder leaves the caller's table as it was. Just
    // the first "@" of a value is replaced.
    for (auto& [name, value] : variables) {
        if (const std::size_t at = value.find('@'); at != std::string::npos) {
            value.replace(at, 1, root.string());
        }
    }
    // Captures a copy, so the lookup outlives this call. A name that is not in the map gives
    // nullopt, which differs from a variable set to an empty text.
    return [variables](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // later read.
    std::ofstream(file) << text;
}

struct PicturesCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* userDirs; // the user-dirs.dirs file's text; null: no file
    const char* expected; // "@" the test's folder; "" none
    const char* userDirsAt = "config/user-dirs.dirs"; // under the test's folder
};

void PrintTo(const PicturesCase& c, std::ostream* out) {
    *out << c.name;
}

class PicturesFolder : public testing::TestWithParam<PicturesCase> {
protected:
    skytest::TempFolder folder;
};

TEST_P(PicturesFolder, FollowsXdgUserDirs) {
    const PicturesCase& c = GetParam();
    if (c.userDirs) {
        Write(folder.path() / c.userDirsAt, c.userDirs);
    }
    // A text with no "@", such as the empty one, is taken as it stands.
    std::string expected = c.expected;
    if (const std::size_t at = expected.find('@'); at != std::string::npos) {
        expected.replace(at, 1, folder.path().string());
    }
    EXPECT_EQ(sky::picturesFolder(EnvironmentOf(c.environment, folder.path())), fs::path(expected));
}

const std::map<std::string, std::string> kHomeAndConfig{{"HOME", "@/home"},
                                                        {"XDG_CONFIG_HOME", "@/config"}};

// Works on its own copy of base, so kHomeAndConfig can serve several rows.
std::map<std::string, std::string> With(std::map<std::string, std::string> base,
                                        const std::string& name, const std::string& value) {
    base[name] = value;
    return base;
}

// The order is user-dirs.dirs, then XDG_PICTURES_DIR, then Pictures in HOME, and a relative or
// commented entry is passed over. With HOME at @/home, "$HOME/Bilder" gives @/home/Bilder. In the
// escape row the file holds a backslash before each inner quote, and the folder name keeps just
// the quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolder,
    testing::Values(
        PicturesCase{"NothingSetIsPicturesInHome", kHomeAndConfig, nullptr, "@/home/Pictures"},
        PicturesCase{"TheEnvironmentNamesIt", With(kHomeAndConfig, "XDG_PICTURES_DIR", "@/shots"),
                     nullptr, "@/shots"},
        PicturesCase{"ARelativeEnvironmentValueIsIgnored",
                     With(kHomeAndConfig, "XDG_PICTURES_DIR", "shots"), nullptr, "@/home/Pictures"},
        PicturesCase{"UserDirsRelativeToHome", kHomeAndConfig,
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "@/home/Bilder"},
        PicturesCase{"UserDirsAbsoluteWithAnEscape", kHomeAndConfig,
                     "XDG_PICTURES_DIR=\"/srv/my \\\"pics\\\"\"\n", "/srv/my \"pics\""},
        PicturesCase{"UserDirsWinOverTheEnvironment",
                     With(kHomeAndConfig, "XDG_PICTURES_DIR", "@/shots"),
                     "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "@/home/Fotos"},
        PicturesCase{"AUserDirsLineOfNoUseLeavesTheEnvironment",
                     With(kHomeAndConfig, "XDG_PICTURES_DIR", "@/shots"),
                     "XDG_PICTURES_DIR=\"Fotos\"\n#XDG_PICTURES_DIR=\"/commented\"\n", "@/shots"},
        PicturesCase{"UserDirsUnderDotConfigWithoutXdgConfigHome",
                     {{"HOME", "@/home"}},
                     "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n",
                     "@/home/Imagens",
                     "home/.config/user-dirs.dirs"},
        PicturesCase{"NoHomeAndNothingElse", {}, nullptr, ""}),
    [](const auto& param) { return std::string(param.param.name); });

class ScreenshotFolder : public testing::Test {
protected:
    // Not created by the fixture, so its existence on disk shows that the fallback was used.
    fs::path data() const { return folder.path() / "data"; }

    skytest::TempFolder folder;
};

TEST_F(ScreenshotFolder, IsMadeInsideThePicturesFolder) {
    const auto environment =
        EnvironmentOf({{"HOME", "@"}, {"XDG_PICTURES_DIR", "@/Pictures"}}, folder.path());
    const std::optional<fs::path> chosen = sky::screenshotFolder(environment, data());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder.path() / "Pictures" / "Skylorn");
    EXPECT_TRUE(fs::is_directory(*chosen));
    EXPECT_FALSE(fs::exists(data()));
}

// A pictures folder that cannot be made: part of its path is a file, which stops root too.
TEST_F(ScreenshotFolder, FallsBackToTheDataFolderWhenThePicturesFolderCannotBeMade) {
    Write(folder.path() / "blocked", "a file, not a folder");
    const auto environment =
        EnvironmentOf({{"HOME", "@"}, {"XDG_PICTURES_DIR", "@/blocked/Pictures"}}, folder.path());
    // The data folder is returned as it is, without the Skylorn subfolder that the pictures folder
    // gets.
    EXPECT_EQ(sky::screenshotFolder(environment, data()), data());
    EXPECT_TRUE(fs::is_directory(data()));
}

TEST_F(ScreenshotFolder, FallsBackWhenThereIsNoPicturesFolderAtAll) {
    EXPECT_EQ(sky::screenshotFolder(EnvironmentOf({}, folder.path()), data()), data());
}

TEST_F(ScreenshotFolder, IsNothingWhenNeitherCanBeMade) {
    Write(folder.path() / "blocked", "a file, not a folder");
    const auto environment =
        EnvironmentOf({{"XDG_PICTURES_DIR", "@/blocked/Pictures"}}, folder.path());
    EXPECT_EQ(sky::screenshotFolder(environment, folder.path() / "blocked" / "data"), std::nullopt);
    // An empty data path counts as having no fallback.
    EXPECT_EQ(sky::screenshotFolder(environment, fs::path()), std::nullopt);
}

TEST(ScreenshotFile, IsNamedByTheTimeAndNeverOverwrites) {
    skytest::TempFolder folder;
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    const fs::path first = sky::screenshotFile(folder.path(), when);
    EXPECT_EQ(first, folder.path() / "skylorn-20260305-090703.png");
    // A name is taken once a file exists under it, so the test writes one between the calls.
    // Numbering starts at -2, as the first file has no number.
    Write(first, "taken");
    const fs::path second = sky::screenshotFile(folder.path(), when);
    EXPECT_EQ(second, folder.path() / "skylorn-20260305-090703-2.png");
    Write(second, "taken");
    EXPECT_EQ(sky::screenshotFile(folder.path(), when),
              folder.path() / "skylorn-20260305-090703-3.png");
}

} // namespace

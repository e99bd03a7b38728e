/*
 * Checks which folder the user's store goes to, and when there is none. A table of environment
 * values covers the default folder; the other tests open stores through openUserStore or a whole
 * platform and look for the file on disk. Environment variables belong to the whole process, so
 * each change is held in a ScopedEnv for the length of a test.
 */
#include "sqlite/user_store.h"

#include "app/platform_choice.h"
#include "core/log.h"
#include "engine/scene/world.h"
#include "platform/key_value_store.h"
#include "platform/platform.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using skytest::ScopedEnv;

// A null variable means it is not set, which is a different case from the empty string. An empty
// expected value means that no folder can be worked out.
struct DataDirCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    std::optional<std::filesystem::path> expected;
};

void PrintTo(const DataDirCase& c, std::ostream* out) {
    *out << c.name;
}

class DefaultDataDir : public ::testing::TestWithParam<DataDirCase> {};

// Sets both variables in every case, so the environment of whoever runs the tests cannot decide
// the result.
TEST_P(DefaultDataDir, FollowsTheXdgRules) {
    const ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    const ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(sky::defaultDataDir(), GetParam().expected);
}

// An absolute XDG_DATA_HOME gets "skylorn" appended, so /x/data gives /x/data/skylorn. An empty or
// relative one is passed over, and HOME gives /home/p/.local/share/skylorn.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDataDir,
    ::testing::Values(
        DataDirCase{"XdgWins", "/x/data", "/home/p", std::filesystem::path("/x/data/skylorn")},
        DataDirCase{"HomeWithoutXdg", nullptr, "/home/p", "/home/p/.local/share/skylorn"},
        DataDirCase{"EmptyXdgIsUnset", "", "/home/p", "/home/p/.local/share/skylorn"},
        DataDirCase{"RelativeXdgIsIgnored", "rel/data", "/home/p", "/home/p/.local/share/skylorn"},
        DataDirCase{"NowhereAtAll", nullptr, nullptr, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UserStore, LivesInSkylornDbOfTheDataFolder) {
    skytest::TempFolder folder;
    sky::PlatformOptions options;
    options.dataDir = folder.path();
    // The returned store is a temporary, closed at the end of the statement and before the file is
    // looked for.
    sky::openUserStore(options)->setInt("opOptions0", 3);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "skylorn.db"));

    const ScopedEnv xdg("XDG_DATA_HOME", folder.path().c_str());
    // With no folder given, the default applies, which adds a "skylorn" level that an explicit
    // dataDir does not get.
    options.dataDir.reset();
    sky::openUserStore(options)->setInt("opOptions1", 2);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "skylorn" / "skylorn.db"));
}

TEST(UserStore, HeadlessKeepsItInMemoryUnlessGivenAFolder) {
    skytest::TempFolder folder;
    sky::PlatformOptions options;
    options.dataDir = folder.path();
    {
        // The block ends this world, and its store with it, before a second one opens the same
        // folder.
        sky::World world(skylorn::openPlatform(options));
        world.platform().store->setInt("bestScore0", 31);
    }
    sky::World again(skylorn::openPlatform(options));
    EXPECT_EQ(again.platform().store->getInt("bestScore0"), 31);

    // Points the default folder into the test's own, so a store placed there by mistake would show
    // up as folder/skylorn.
    const ScopedEnv xdg("XDG_DATA_HOME", folder.path().c_str());
    sky::World inMemory;
    EXPECT_FALSE(inMemory.platform().store->hasKey("bestScore0"));
    // The write comes before the check, since a store might create its folder only when first
    // written to.
    inMemory.platform().store->setInt("bestScore1", 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "skylorn"));
}

// What the game asks before it tells the player that progress will not be saved.
TEST(UserStore, SaysWhyNothingWillBeKeptOnlyWhenThatIsSo) {
    skytest::TempFolder folder;
    sky::setLogCapture(true);
    sky::PlatformOptions options;
    EXPECT_EQ(skylorn::openPlatform(options).store->unsavedReason(), "") << "memory by choice";
    options.dataDir = folder.path() / "good";
    EXPECT_EQ(skylorn::openPlatform(options).store->unsavedReason(), "");

    options.dataDir = folder.path() / "taken";
    // A directory takes the name of the database file, so it cannot be opened as one, and the
    // reason has to give that path.
    std::filesystem::create_directories(*options.dataDir / "skylorn.db");
    // Copied into a string within the statement, because the platform that owns the store is a
    // temporary and is gone after it.
    const std::string taken(skylorn::openPlatform(options).store->unsavedReason());
    EXPECT_NE(taken.find((*options.dataDir / "skylorn.db").string()), std::string::npos) << taken;

    // With both variables unset there is no default folder left to fall back on.
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", nullptr);
    options.dataDir.reset();
    const std::string homeless(sky::openUserStore(options)->unsavedReason());
    EXPECT_NE(homeless.find("HOME"), std::string::npos) << homeless;
    sky::setLogCapture(false);
}

} // namespace

#include "sqlite/user_services.h"

#include "platform/game_services.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Where a run's account lives, shown by signing in (headless runs accept at once) and
// finding the sign-in kept by a second client on the same options.
TEST(UserServices, TheAccountLivesInTheServicesFolderElseBesideTheStoreElseInMemory) {
    struct Case {
        const char* name;
        bool servicesDir;
        bool dataDir;
        const char* fileIn; // null: no file anywhere
    };
    for (const Case c : {Case{"ServicesFolder", true, true, "account"},
                         Case{"BesideTheStore", false, true, "data"},
                         Case{"HeadlessWithoutFolders", false, false, nullptr}}) {
        skytest::TempFolder folder;
        sky::PlatformOptions options;
        options.headless = true;
        if (c.servicesDir) {
            options.servicesDir = folder.path() / "account";
        }
        if (c.dataDir) {
            options.dataDir = folder.path() / "data";
        }
        {
            std::unique_ptr<sky::GameServices> services = sky::openUserServices(options);
            std::optional<bool> signedIn;
            services->signIn([&](bool success) { signedIn = success; });
            services->poll();
            ASSERT_EQ(signedIn, true) << c.name;
        }
        EXPECT_EQ(sky::openUserServices(options)->isSignedIn(), c.fileIn != nullptr) << c.name;
        if (c.fileIn) {
            EXPECT_TRUE(std::filesystem::exists(folder.path() / c.fileIn / "services.db"))
                << c.name;
        }
    }
}

} // namespace

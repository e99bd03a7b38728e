#include "platform/platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(AssetDir, AnInstalledGameFindsItsContentBesideItsBinary) {
    skytest::TempFolder prefix;
    fs::create_directories(prefix.path() / "bin");
    const fs::path binary = prefix.path() / "bin" / "skylorn";
    std::ofstream(binary) << "";
    EXPECT_EQ(sky::installedAssetDir(binary), fs::path()) << "no content installed yet";

    fs::create_directories(prefix.path() / "share" / "skylorn" / "templates");
    EXPECT_EQ(sky::installedAssetDir(binary), prefix.path() / "share" / "skylorn");
    EXPECT_EQ(sky::installedAssetDir(prefix.path() / "skylorn"), fs::path())
        << "a binary outside bin/ has no share/ beside it";
}

TEST(AssetDir, TheOptionThenTheEnvironmentWin) {
    const char* before = std::getenv("SKYLORN_ASSETS");
    const std::string saved = before ? before : "";
    ::setenv("SKYLORN_ASSETS", "/from/env", 1);
    sky::PlatformOptions options;
    EXPECT_EQ(sky::resolveAssetDir(options), fs::path("/from/env"));
    options.assetDir = "/from/option";
    EXPECT_EQ(sky::resolveAssetDir(options), fs::path("/from/option"));
    if (before) {
        ::setenv("SKYLORN_ASSETS", saved.c_str(), 1);
    } else {
        ::unsetenv("SKYLORN_ASSETS");
    }
}

} // namespace

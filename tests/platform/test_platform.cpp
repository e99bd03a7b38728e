/*
 * Tests where a game finds its content folder, and that headless audio can play without heap
 * allocations. The folder tests build an install tree step by step and ask again after each step,
 * or set the environment variable and then the option over it. The audio test uses the same folder
 * lookup to load its clips.
 */
#include "core/heap_allocations.h"
#include "platform/audio_device.h"
#include "platform/music_player.h"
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
    fs::create_directories(prefix.path() / "games");
    const fs::path binary = prefix.path() / "games" / "skylorn";
    std::ofstream(binary) << "";
    EXPECT_EQ(sky::installedAssetDir(binary), fs::path()) << "no content installed yet";

    fs::create_directories(prefix.path() / "share" / "skylorn" / "templates");
    EXPECT_EQ(sky::installedAssetDir(binary), fs::path())
        << "share/skylorn is the player's own data folder under ~/.local, not the content";

    // From games/skylorn the search goes up to the prefix and down to share/games/skylorn.
    fs::create_directories(prefix.path() / "share" / "games" / "skylorn" / "templates");
    EXPECT_EQ(sky::installedAssetDir(binary), prefix.path() / "share" / "games" / "skylorn");
    // The content is present by now, so the empty answer comes from the binary's place alone.
    EXPECT_EQ(sky::installedAssetDir(prefix.path() / "skylorn"), fs::path())
        << "a binary outside games/ has no share/ beside it";
}

TEST(AssetDir, TheOptionThenTheEnvironmentWin) {
    const char* before = std::getenv("SKYLORN_ASSETS");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("SKYLORN_ASSETS", "/from/env", 1);
    sky::PlatformOptions options;
    EXPECT_EQ(sky::resolveAssetDir(options), fs::path("/from/env"));
    options.assetDir = "/from/option";
    EXPECT_EQ(sky::resolveAssetDir(options), fs::path("/from/option"));
    // The variable belongs to the whole process and a later test resolves the content folder too,
    // so its earlier state, set or unset, is put back.
    if (before) {
        ::setenv("SKYLORN_ASSETS", saved.c_str(), 1);
    } else {
        ::unsetenv("SKYLORN_ASSETS");
    }
}

// Twins that keep no log, as in a game run, play sound and music without a line of log
// each, which a long headless round would otherwise pay on every sound.
TEST(HeadlessPlatform, TwinsWithoutCallLogsPlayWithoutAllocating) {
    sky::PlatformOptions options;
    options.keepCallLogs = false;
    sky::Platform platform = sky::makeHeadlessPlatform(options);
    const fs::path audio = sky::resolveAssetDir({}) / "audio";
    const int clip = platform.audio->loadClip(audio / "shieldHit.ogg");
    const int music = platform.music->load(audio / "music_arena01.ogg");
    ASSERT_GT(clip, 0);
    ASSERT_GT(music, 0);
    // Counted after loading, which may allocate. The loop makes 6 calls 100 times, and not one of
    // the 600 may allocate.
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 100; ++i) {
        const int voice = platform.audio->play(clip, 0.5f, false);
        platform.audio->setVolume(voice, 0.25f);
        platform.audio->stop(voice);
        platform.music->setVolume(music, 0.5f);
        platform.music->play(music);
        platform.music->pause(music);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace

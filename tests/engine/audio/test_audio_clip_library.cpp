/*
 * Checks that a clip library hands out clips from one folder and ends the program with exit code 3
 * for a name that leads outside it, is missing, is a directory or is empty. Each refusal runs in a
 * death test's child process, so one library serves them all.
 */
#include "engine/audio/audio_clip_library.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(AudioClipLibrary, FindsClipsInItsFolderAndNoneOutsideIt) {
    skytest::TempFolder temp;
    const std::filesystem::path folder = temp.path() / "audio";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "rocket01.ogg") << "sound";
    // This file has to exist, so that the refusal of ../secret.ogg is shown to depend on where it
    // lies and not on a missing file.
    std::ofstream(temp.path() / "secret.ogg") << "outside";
    sky::AudioClipLibrary library(nullptr, folder);
    EXPECT_EQ(library.clip("rocket01.ogg").name(), "rocket01.ogg");
    EXPECT_EXIT(library.clip("../secret.ogg"), ::testing::ExitedWithCode(3),
                "^skylorn: content error: sound clip \"../secret.ogg\" lies outside .*audio\n$");
    EXPECT_EXIT(library.clip("/etc/passwd"), ::testing::ExitedWithCode(3),
                "sound clip \"/etc/passwd\" lies outside");
    EXPECT_EXIT(library.clip("rocket02.ogg"), ::testing::ExitedWithCode(3),
                "sound clip \"rocket02.ogg\" does not exist in .*audio\n$");
    std::filesystem::create_directories(folder / "loops.ogg");
    EXPECT_EXIT(library.clip("loops.ogg"), ::testing::ExitedWithCode(3),
                "sound clip \"loops.ogg\" is not a file in .*audio\n$");
    EXPECT_EXIT(library.clip(""), ::testing::ExitedWithCode(3), "sound clip \"\" names no file");
}

} // namespace

/*
 * Writes small clip files into temporary folders, has a ClipCache build libraries from lists of
 * those paths, and checks which libraries it keeps. Returned references are compared by address,
 * so a kept library shows as the same object and not merely as equal content. Failures are met in
 * two ways: catchContentError hands the error back inside the test process, while EXPECT_EXIT runs
 * the call in a child process that is expected to end with code 3.
 */
#include "engine/anim/clip_cache.h"

#include "core/log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A clip file holding one clip of that name.
fs::path writeClipFile(const fs::path& file, const std::string& clip) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the path is returned.
    std::ofstream(file) << R"({ "clips": [ { "length": 1, "name": ")" << clip
                        << R"(", "joints": { "": { "position": [[0, 0, 0, 0]] } } } ] })";
    return file;
}

TEST(ClipCache, ASetOfFilesIsReadOnceAndKept) {
    const skytest::TempFolder folder;
    const fs::path file = writeClipFile(folder.path() / "clips" / "walk.json", "walk");
    sky::ClipCache cache;
    const sky::ClipLibrary& first = cache.library({file});
    fs::remove(file); // read again, it would be a content error
    EXPECT_EQ(&cache.library({file}), &first);
    EXPECT_NE(first.find("walk"), nullptr);
    EXPECT_EQ(cache.size(), 1u);
}

// Two content folders with a clip file of the same name each get their own clips.
TEST(ClipCache, FoldersWithTheSameFileNamesKeepTheirOwnClips) {
    const skytest::TempFolder one;
    const skytest::TempFolder two;
    writeClipFile(one.path() / "clips" / "robots.json", "walk_one");
    writeClipFile(two.path() / "clips" / "robots.json", "walk_two");
    sky::ClipCache cache;
    // This reference is read after the second library call below, so adding a set must not move
    // the one already handed out.
    const sky::ClipLibrary& first = cache.library(sky::clipFilesIn(one.path() / "clips"));
    const sky::ClipLibrary& second = cache.library(sky::clipFilesIn(two.path() / "clips"));
    EXPECT_NE(first.find("walk_one"), nullptr);
    EXPECT_EQ(first.find("walk_two"), nullptr);
    EXPECT_NE(second.find("walk_two"), nullptr);
    EXPECT_EQ(second.find("walk_one"), nullptr);
}

// After a broken file the next asking reads the set again, and says so again.
TEST(ClipCache, ASetWithABrokenFileIsNotKept) {
    const skytest::TempFolder folder;
    const fs::path good = writeClipFile(folder.path() / "a.json", "walk");
    const fs::path broken = folder.path() / "b.json";
    // Cut off inside the array, so parsing fails. The good file comes first in the list, which
    // makes this a set that fails part of the way through.
    std::ofstream(broken) << "{ \"clips\": [ ";
    sky::ClipCache cache;
    for (int asking = 0; asking < 2; ++asking) {
        // The second round must fail as the first did: a half-read library kept from round 0 would
        // come back here without an error.
        const auto error = sky::catchContentError([&] { cache.library({good, broken}); });
        ASSERT_TRUE(error) << "asking " << asking;
        EXPECT_NE(error->find("b.json"), std::string::npos) << *error;
    }
    EXPECT_EQ(cache.size(), 0u);
}

TEST(ClipCache, TheClipFilesOfAFolderAreItsJsonFilesInNameOrder) {
    const skytest::TempFolder folder;
    // Created as b, then a, so creation order cannot pass for name order. The file in the
    // subfolder, the text file and the folder named d.json must all be left out.
    writeClipFile(folder.path() / "b.json", "b");
    writeClipFile(folder.path() / "a.json", "a");
    writeClipFile(folder.path() / "title" / "c.json", "c");
    std::ofstream(folder.path() / "notes.txt") << "not clips";
    fs::create_directories(folder.path() / "d.json");
    EXPECT_EQ(sky::clipFilesIn(folder.path()),
              (std::vector<fs::path>{folder.path() / "a.json", folder.path() / "b.json"}));
    EXPECT_EXIT(sky::clipFilesIn(folder.path() / "missing"), ::testing::ExitedWithCode(3),
                "clip folder .*missing\" cannot be read");
}

} // namespace

/*
 * Checks the PNG writer by its returned text: empty after a successful write that leaves a file
 * with the PNG signature, or else holding the system's reason for the failure.
 */
#include "gl/png_file.h"

#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Three bytes a pixel, so 2 * 2 * 3 = 12 bytes fit the size passed along.
const std::vector<std::uint8_t> kTwoByTwo(2 * 2 * 3, 0x80);

TEST(PngFile, AWholeFileIsWrittenAndSaysNothing) {
    const skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "shot.png";
    EXPECT_EQ(sky::writePng(file, 2, 2, kTwoByTwo), "");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(bytes.starts_with("\x89PNG\r\n\x1a\n")) << bytes.size() << " bytes";
}

TEST(PngFile, SaysWhyAFileCannotBeWritten) {
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    // Linux opens /dev/full but refuses the data; the other path already fails at opening.
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {"/nonexistent-folder/shot.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(sky::writePng(c.file, 2, 2, kTwoByTwo), HasSubstr(c.says)) << c.file;
    }
}

} // namespace

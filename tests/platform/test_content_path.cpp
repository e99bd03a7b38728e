/*
 * Tests which written paths stay inside a content folder. The fixture builds a real folder tree
 * with symbolic links, and the tests hand paths to contentPathInside, which answers with the
 * joined path or with nothing. Links are judged by where they lead, not by where they lie.
 */
#include "platform/content_path.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A content folder with textures/a.png, a link to a file outside it, a link back inside,
// and a link to a folder outside.
class ContentPathTest : public ::testing::Test {
protected:
    ContentPathTest() {
        fs::create_directories(root / "textures");
        fs::create_directories(m_temp.path() / "elsewhere");
        std::ofstream(root / "textures" / "a.png") << "a";
        std::ofstream(m_temp.path() / "elsewhere" / "secret") << "s";
        fs::create_symlink(m_temp.path() / "elsewhere" / "secret", root / "textures" / "out.png");
        // The relative target is resolved from the link's own folder, so it means textures/a.png.
        fs::create_symlink("a.png", root / "textures" / "in.png");
        fs::create_symlink(m_temp.path() / "elsewhere", root / "textures" / "far");
    }

    skytest::TempFolder m_temp;
    // Built from m_temp, so it must stay declared below it.
    const fs::path root = m_temp.path() / "assets";
};

struct PathCase {
    const char* name;
    const char* written;
    bool inside;
};

class ContentPathCases : public ContentPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ContentPathCases, StaysInsideTheContentFolder) {
    const std::optional<fs::path> found = sky::contentPathInside(root, GetParam().written);
    EXPECT_EQ(found.has_value(), GetParam().inside) << GetParam().written;
    if (found) {
        // The answer is the root joined with the path as written, dots and links included, since
        // path equality compares element by element.
        EXPECT_EQ(*found, root / GetParam().written);
    }
}

// A missing file still counts as inside: the check is about place, not existence. Climbing is
// judged by the end point, so "../assets/textures/a.png" leaves the root, returns and passes. The
// root itself, as "." or an empty path, is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentPathCases,
    ::testing::Values(PathCase{"Plain", "textures/a.png", true},
                      PathCase{"Missing", "textures/none.png", true},
                      PathCase{"DotsThatStayInside", "textures/../textures/./a.png", true},
                      PathCase{"LinkThatStaysInside", "textures/in.png", true},
                      PathCase{"ClimbingOut", "../../../../etc/passwd", false},
                      PathCase{"ClimbingOutAndBack", "../assets/textures/a.png", true},
                      PathCase{"ClimbingOutToANeighbour", "../elsewhere/secret", false},
                      PathCase{"Absolute", "/etc/passwd", false},
                      PathCase{"LinkToAFileOutside", "textures/out.png", false},
                      PathCase{"ThroughALinkedFolderOutside", "textures/far/secret", false},
                      PathCase{"TheFolderItself", ".", false}, PathCase{"Empty", "", false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ContentPathTest, AContentFolderReachedThroughALinkKeepsItsFiles) {
    const fs::path linked = m_temp.path() / "linked-assets";
    fs::create_directory_symlink(root, linked);
    // The answer keeps the link as its root, though the real files lie under assets.
    EXPECT_EQ(sky::contentPathInside(linked, "textures/a.png"), linked / "textures/a.png");
    EXPECT_EQ(sky::contentPathInside(linked, "textures/out.png"), std::nullopt);
}

} // namespace

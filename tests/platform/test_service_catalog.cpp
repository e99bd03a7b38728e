/*
 * Checks the catalogue that links the game's own names for leaderboards and achievements to the
 * service's identifiers and translated texts. The first test reads the game's real file, going
 * from a name to an identifier and from there back to an entry. The second writes broken files to
 * a temporary folder and expects the loader to end the process with a message about the problem.
 */
#include "platform/service_catalog.h"

#include "platform/platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// An empty set of options leaves the choice of folder to resolveAssetDir, so the tests that call
// this need the game's content to be present.
sky::ServiceCatalog gameCatalog() {
    return sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
}

TEST(ServiceCatalog, TheGameNamesEveryBoardAndAchievementItReportsToInFiveLanguages) {
    const sky::ServiceCatalog catalog = gameCatalog();
    // Shared by both loops, so an identifier used for a board and again for an achievement is
    // caught too.
    std::set<std::string> ids;
    for (const char* name :
         {"leaderboard_normal_mode__1", "leaderboard_normal_mode__2", "leaderboard_normal_mode__3",
          "leaderboard_daily_play__1", "leaderboard_daily_play__2", "leaderboard_daily_play__3"}) {
        const std::string& id = catalog.leaderboardId(name);
        // insert reports false in second when the identifier was already there.
        EXPECT_TRUE(ids.insert(id).second) << name;
        ASSERT_NE(catalog.leaderboard(id), nullptr) << name;
    }
    for (const char* name :
         {"achievement_i_am_a_machine", "achievement_hasta_la_vista_baby",
          "achievement_ill_be_back", "achievement_you_can_do_it", "achievement_dont_hide_run",
          "achievement_youre_almost_a_survivor", "achievement_you_are_the_resistance",
          "achievement_the_last_quorvan", "achievement_quorvans_unite"}) {
        const std::string& id = catalog.achievementId(name);
        EXPECT_TRUE(ids.insert(id).second) << name;
        const sky::ServiceCatalog::Entry* entry = catalog.achievement(id);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->descriptions.size(), 5u) << name;
    }
    EXPECT_EQ(catalog.leaderboard("leaderboard_normal_mode__1"), nullptr)
        << "the game's names are not the service's identifiers";
    const sky::ServiceCatalog::Entry& board = catalog.leaderboards().front();
    // Different French and English titles show that the language is really looked up; German has
    // no title of its own and falls back to the English one.
    EXPECT_NE(sky::ServiceCatalog::text(board.titles, "FRA"),
              sky::ServiceCatalog::text(board.titles, "ENG"));
    EXPECT_EQ(sky::ServiceCatalog::text(board.titles, "DEU"),
              sky::ServiceCatalog::text(board.titles, "ENG"));
}

TEST(ServiceCatalog, BrokenFilesAreContentErrorsNamingTheProblem) {
    struct Case {
        // A string and not a pointer, because the deeply nested case is put together at run time
        // from 20000 opening and 20000 closing brackets.
        std::string json;
        const char* message;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"leaderboards": [{"name": "a", "id": "x", "title": {"ENG": "A"}}]})", "POR-BRA"},
        {R"({"leaderboards": [{"name": "a", "title": {}}]})", "\"id\""},
        {R"({"achievements": [{"name": "a", "id": "x", "title": {"ENG": "A", "POR-BRA": "A",
            "ESP": "A", "FRA": "A", "ITA": "A"}}]})",
         "description"},
        {R"({"leaderboard": []})", "leaderboard"},
        {R"({"leaderboards": []})", "\"screen\""},
        {R"({"leaderboards": [{"name": )" + std::string(20000, '[') + std::string(20000, ']') +
             "}]}",
         "services.json\" nests arrays and objects deeper than 100 levels"},
    };
    skytest::TempFolder folder;
    for (const Case& c : cases) {
        const std::filesystem::path file = folder.path() / "services.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it. The same file is overwritten for the next case.
        std::ofstream(file) << c.json;
        // The load runs in a child process, so its exit with code 3 does not end the test run. The
        // message is matched as a regular expression against what the child wrote to stderr.
        EXPECT_EXIT(sky::ServiceCatalog::load(file), ::testing::ExitedWithCode(3), c.message)
            << c.json.substr(0, 80);
    }
    // A folder exists under the given path, so a check for existence alone would let it through.
    std::filesystem::create_directory(folder.path() / "folder.json");
    EXPECT_EXIT(sky::ServiceCatalog::load(folder.path() / "folder.json"),
                ::testing::ExitedWithCode(3), "services file \".*folder.json\" is not a file");
}

} // namespace

/*
 * Checks the text the main menu composes from its translated strings and the values kept in
 * DataHolder. A test writes the values it needs into DataHolder, passes a string list of one
 * language to MainMenu_Text, and compares the returned text with literal words or with an entry of
 * that list. The strings come from main_menu.xml in the asset folder, so changing a caption there
 * can break an expectation here. DataHolder is shared by the whole process, so the fixture resets
 * it before and after each test.
 */
#include "menus/MainMenu_Text.h"
#include "menus/TextDocument.h"
#include "platform/platform.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;
using skylorn::MainMenu_Text;

// The expected words below take language 0 as English, 1 as Portuguese and 3 as French.
std::vector<std::string> Strings(int language) {
    return skylorn::TextDocument::Strings(sky::resolveAssetDir(sky::PlatformOptions{}) / "texts" /
                                              "main_menu.xml",
                                          language, MainMenu_Text::kStringCount);
}

class MainMenu_TextTest : public testing::Test {
protected:
    MainMenu_TextTest() { skylorn::ResetGameState(); }
    ~MainMenu_TextTest() override { skylorn::ResetGameState(); }
    const std::vector<std::string> eng = Strings(0);
};

TEST_F(MainMenu_TextTest, StatisticsAppendTheirValuesToTheCaptions) {
    // The average is cores over the summed lost rounds: 3 / (20 + 5) = 0.12, and 10 / 3 shows as
    // 3.33. Twelve cores with no rounds must give "0", not a division by zero.
    struct Case {
        int cores;
        int lostToType1;
        int lostToType5;
        const char* average;
    } cases[] = {
        {3, 20, 5, "0.12"},
        {10, 3, 0, "3.33"},
        {0, 4, 0, "0"},
        {12, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        DataHolder::op_Statistics = {};
        DataHolder::op_Statistics[0] = c.cores;
        DataHolder::op_Statistics[DataHolder::RoundsLostToIndex(1)] = c.lostToType1;
        DataHolder::op_Statistics[DataHolder::RoundsLostToIndex(5)] = c.lostToType5;
        const auto texts = MainMenu_Text::Statistics(eng);
        EXPECT_EQ(texts[0], "Rounds played: " + std::to_string(c.lostToType1 + c.lostToType5));
        EXPECT_EQ(texts[1], "Cores collected: " + std::to_string(c.cores));
        EXPECT_EQ(texts[2], std::string("Cores per round: ") + c.average);
        EXPECT_EQ(texts[3], eng[MainMenu_Text::kRobotsCaption]);
    }
}

TEST_F(MainMenu_TextTest, SettingsRowsShowTheirValues) {
    // Row 5 shows the tilt centre instead of the 0 stored here; 0.12346 is rounded to four
    // decimals and -0.5 gets no padding.
    DataHolder::op_Settings = {1, 3, 7, 0, 4, 0, 10};
    DataHolder::TiltCenter({0.12346f, -0.5f});
    const std::vector<std::string> fra = Strings(3);
    const char* expected[] = {"Oui", "FRA", "7", "0", "Inclinaison", "0.1235 : -0.5", "10 s"};
    for (int row = 0; row < MainMenu_Text::kSettingRows; ++row) {
        EXPECT_EQ(MainMenu_Text::SettingsRow(fra, row), expected[row]) << "row " << row;
    }
    EXPECT_EQ(MainMenu_Text::SettingsRow(fra, 7), "");
    DataHolder::op_Settings[1] = 9; // a language past the list reads as the default
    EXPECT_EQ(MainMenu_Text::SettingsRow(fra, 1), "ENG");
}

TEST_F(MainMenu_TextTest, TheStagePanelShowsTheBestOfTheCurrentMode) {
    DataHolder::GameStage(1);
    // Both bests are stored first, so the number shown, 41 then 17, depends on the mode alone.
    DataHolder::NormalScore2(41);
    DataHolder::DailyScore2(17);
    EXPECT_EQ(MainMenu_Text::StageName(eng, 1), eng[13]);
    EXPECT_EQ(MainMenu_Text::BestScore(eng), "Best: 41");
    DataHolder::GameMode(1);
    EXPECT_EQ(MainMenu_Text::BestScore(Strings(1)), "Recorde: 17");
}

} // namespace

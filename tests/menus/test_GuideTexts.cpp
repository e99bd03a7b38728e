/*
 * Checks the two text helpers behind the menu's unlock hints: putting numbers into a template, and
 * building a goal's line from the strings of a language.
 */
#include "menus/GuideTexts.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

using skylorn::GuideTexts;
using skylorn::UnlockProgress;

TEST(GuideTexts, FillsTheNumbersIntoTheirPlaces) {
    // With 150 and 7 given, {0} becomes 150 and {1} becomes 7, as often as they occur. An unknown
    // or unclosed mark is copied as it stands.
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Collect {0} cores", "Collect 150 cores"},
        {"{1} of {0}", "7 of 150"},
        {"no place", "no place"},
        {"{2} and {0", "{2} and {0"}, // only whole marks of the two numbers
        {"{0}{0}", "150150"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuideTexts::Filled(c.text, 150, 7), c.filled) << c.text;
    }
}

TEST(GuideTexts, AGoalLineSaysWhatToDoAndHowFarItIsInEveryLanguage) {
    const auto assets = sky::resolveAssetDir({});
    const struct {
        int language;
        UnlockProgress::Goal goal;
        const char* line;
    } cases[] = {
        {0, {UnlockProgress::Measure::Cores, 150, 23}, "Collect 150 cores  23/150"},
        {0, {UnlockProgress::Measure::Robots, 60, 12}, "Destroy 60 robots  12/60"},
        {0, {UnlockProgress::Measure::Tomorrow, 1, 0}, "Come back tomorrow"},
        {1, {UnlockProgress::Measure::Cores, 80, 5}, "Colete 80 núcleos  5/80"},
        {3, {UnlockProgress::Measure::Robots, 100, 40}, "Détruis 100 robots  40/100"},
        {4, {UnlockProgress::Measure::Tomorrow, 1, 0}, "Torna domani"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuideTexts::GoalLine(GuideTexts::Load(assets, c.language), c.goal), c.line);
    }
}

} // namespace

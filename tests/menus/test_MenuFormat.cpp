/*
 * Pins the text the menus show for numbers: tilt centres, averages, start delays and the rounding
 * beneath them. Case tables pair an input with the exact result, so a change in rounding, trailing
 * zeros or the sign of zero shows up as a failing row. The last test switches the locale of the
 * whole process and puts it back, so that later tests aren't affected.
 */
#include "menus/MenuFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using skylorn::AverageText;
using skylorn::DecimalText;
using skylorn::RoundHalfEven;
using skylorn::StartDelayText;
using skylorn::TiltCenterText;

TEST(MenuFormat, TiltCentreRoundsEachAxisToFourPlaces) {
    struct Case {
        sky::Vec2 centre;
        const char* text;
    } cases[] = {
        {{0.12346f, -0.5f}, "0.1235 : -0.5"},
        {{0.0f, 0.0f}, "0 : 0"},
        {{-0.00004f, 0.00004f}, "0 : 0"}, // rounds to -0, which reads 0
        {{1.0f, -1.0f}, "1 : -1"},
        {{0.0001f, 0.98765f}, "0.0001 : 0.9876"}, // no exponent; the float lies below the half
        {{0.25f, 0.5f}, "0.25 : 0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TiltCenterText(c.centre), c.text);
    }
}

TEST(MenuFormat, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.125, 2, 0.12}, {0.375, 2, 0.38},   {2.5, 0, 2.0},        {3.5, 0, 4.0},
        {-2.5, 0, -2.0},  {-0.125, 2, -0.12}, {1.23456, 4, 1.2346}, {0.00005, 4, 0.0},
    };
    // A true half goes to the even neighbour: 0.125 is 12.5 hundredths and gives 0.12, while 0.375
    // is 37.5 hundredths and gives 0.38.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.rounded)
            << c.value << " to " << c.decimals;
    }
}

TEST(MenuFormat, AveragesAndDelaysReadAsTheMenusShowThem) {
    EXPECT_EQ(AverageText(0.12), "0.12");
    EXPECT_EQ(AverageText(3.33), "3.33");
    EXPECT_EQ(AverageText(0.0), "0");
    EXPECT_EQ(AverageText(12.0), "12");
    EXPECT_EQ(StartDelayText(2), "2 s");
    EXPECT_EQ(StartDelayText(10), "10 s");
}

// A comma locale must not turn the decimal point into a comma.
TEST(MenuFormat, DecimalPointWhateverTheLocale) {
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* commaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "pt_BR.UTF-8", "C.UTF-8"};
    // setlocale returns null for a locale the machine lacks, so the first installed one is used.
    // With none of them installed the checks run in the locale already set.
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name)) {
            break;
        }
    }
    EXPECT_EQ(DecimalText(0.1235), "0.1235");
    EXPECT_EQ(TiltCenterText({-0.5f, 0.25f}), "-0.5 : 0.25");
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace

/*
 * Checks the conversion between numbers and text in both directions. Writing is tested in two
 * styles, the shortest text for a float and a text without exponent for a double, and reading
 * accepts a float only when the whole text is one. Tables of cases carry most of the checks;
 * values that == cannot judge, such as NaN and negative zero, are checked apart from the parsing
 * table.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using sky::fixedText;
using sky::parseFloat;
using sky::shortestText;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Each text is what std::to_chars gives for the same float.
TEST(NumberText, ShortestTakesThePlainOrTheExponentFormWhicheverIsShorter) {
    // The length of the text decides: 1000000 has seven characters against five for 1e+06, and
    // 0.0001 has six against five for 1e-04, so both take the exponent. -0.0025 has seven against
    // eight for -2.5e-03 and stays plain.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.25f, "0.25"},
        {-0.5f, "-0.5"},
        {0.3f, "0.3"},   // the float's shortest digits, not its exact value
        {100.0f, "100"}, // a tie goes to the plain form
        {123456.0f, "123456"},
        {1234567.0f, "1234567"},
        {123456792.0f, "123456792"}, // a whole number keeps its exact digits
        {1e6f, "1e+06"},
        {1e10f, "1e+10"},
        {0.0001f, "1e-04"}, // two exponent digits at least
        {-0.0025f, "-0.0025"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-45f, "1e-45"}, // the smallest subnormal
        {0.0f, "0"},
        {-0.0f, "-0"},
        {kInfinity, "inf"},
        {-kInfinity, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    }
}

// Writes as many digits as the double needs to be told apart, so 0.1 + 0.2 shows its 17 digits.
// 9007199254740993 is 2^53 + 1, which no double can hold: the literal itself is already rounded to
// the even neighbour before fixedText sees it.
TEST(NumberText, FixedNeverTakesAnExponent) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1235, "0.1235"},
        {-3.75, "-3.75"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-5, "0.00001"},
        {1e-7, "0.0000001"},
        {1e20, "100000000000000000000"},
        {1e23, "99999999999999991611392"}, // the exact whole number, one digit shorter
        {9007199254740993.0, "9007199254740992"},
        {1000000000000000.5, "1000000000000000.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {double(kInfinity), "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedText(c.value), c.text) << c.text;
    }
    // The smallest positive double has its single digit at the 324th decimal place, so 323 zeros
    // come between the point and the 5.
    const std::string smallest = fixedText(5e-324);
    EXPECT_EQ(smallest, "0." + std::string(323, '0') + "5");
}

// A plus sign is accepted in the exponent but not in front, and spaces are refused on either side.
// 1e-50 is below the smallest float and gives nothing instead of a silent zero, while 0e1000
// really is zero and is accepted.
TEST(NumberText, ParsesTheWholeTextOrNothing) {
    struct Case {
        std::string_view text;
        std::optional<float> value;
    } cases[] = {
        {"12.5", 12.5f},
        {"-0.25", -0.25f},
        {"1.", 1.0f},
        {".5", 0.5f},
        {"00012.50", 12.5f},
        {"1e5", 1e5f},
        {"1E+5", 1e5f},
        {"25e-1", 2.5f},
        {"0.1", 0.1f}, // correctly rounded
        {"3.4028235e38", 3.4028235e38f},
        {"inf", kInfinity},
        {"-Infinity", -kInfinity},
        {"0e1000", 0.0f},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1e39", std::nullopt},  // beyond a float
        {"1e-50", std::nullopt}, // reads as zero
        {"nanx", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseFloat(c.text), c.value) << "'" << c.text << "'";
    }
    // NaN is unequal to itself, so it cannot go through the == of the table above.
    for (const std::string_view nan : {"nan", "NaN", "nan()", "nan(ab_9)"}) {
        const std::optional<float> value = parseFloat(nan);
        EXPECT_TRUE(value && std::isnan(*value)) << nan;
    }
    // Letters, digits and an underscore pass between the parentheses above; a hyphen makes the
    // whole text invalid.
    EXPECT_FALSE(parseFloat("nan(a-b)"));
    // -0 equals 0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*parseFloat("-0")));
}

// A comma locale changes neither what is written nor what is read.
TEST(NumberText, PointWhateverTheLocale) {
    // Kept as a copy, because a later setlocale may overwrite the text behind the returned
    // pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Takes the first of these locales that is installed; setlocale returns null for one that is
    // not and changes nothing.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "pt_BR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            break;
        }
    }
    EXPECT_EQ(shortestText(1.5f), "1.5");
    EXPECT_EQ(fixedText(-0.125), "-0.125");
    EXPECT_EQ(parseFloat("1.5"), 1.5f);
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace

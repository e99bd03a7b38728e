/*
 * Fills a Properties object by hand and checks its typed getters: the value for a present key, the
 * fallback for a missing one, and an exit with code 3 for a value of the wrong kind. Every test
 * starts from sample(), whose context string is repeated at the head of the error messages.
 */
#include "engine/content/properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using sky::Properties;
using sky::Vec3;

Properties sample() {
    Properties p("template file \"bots.json\", object \"bot\", component \"botBrain\"");
    p.set("armed", true);
    // Whole numbers are stored as doubles too. 3.0 can be read by getInt and getFloat, while 1.5
    // is refused by getInt.
    p.set("damage", 3.0);
    p.set("speed", 1.5);
    p.set("owner", std::string("bot"));
    p.set("offset", std::vector<double>{0.0, 1.0, 2.0});
    p.set("tint", std::vector<double>{1.0, 0.5, 0.0});
    p.set("targets", std::vector<std::string>{"Player", "Chick"});
    // Set as a list of numbers but read back with getStrings, which works only because it has no
    // elements.
    p.set("none", std::vector<double>{});
    return p;
}

TEST(Properties, GettersReadTheirKindAndFallBackWhenMissing) {
    const Properties p = sample();
    EXPECT_TRUE(p.getBool("armed"));
    EXPECT_EQ(p.getInt("damage"), 3);
    EXPECT_FLOAT_EQ(p.getFloat("speed"), 1.5f);
    EXPECT_FLOAT_EQ(p.getFloat("damage"), 3.0f); // a whole number is a number too
    EXPECT_EQ(p.getString("owner"), "bot");
    EXPECT_EQ(p.getVec3("offset"), Vec3(0.0f, 1.0f, 2.0f));
    const sky::Color tint = p.getColour("tint");
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(tint.a, 1.0f); // three numbers: opaque
    EXPECT_EQ(p.getStrings("targets"), (std::vector<std::string>{"Player", "Chick"}));
    EXPECT_TRUE(p.getStrings("none").empty()); // an empty list is any list

    // "shield" is never set in sample(), so each getter below must return the fallback it is
    // given, or an empty list when given none.
    EXPECT_FALSE(p.has("shield"));
    EXPECT_TRUE(p.getBool("shield", true));
    EXPECT_EQ(p.getInt("shield", 7), 7);
    EXPECT_FLOAT_EQ(p.getFloat("shield", 0.25f), 0.25f);
    EXPECT_EQ(p.getString("shield", "none"), "none");
    EXPECT_EQ(p.getVec3("shield", Vec3(1.0f)), Vec3(1.0f));
    // The fallback comes back unchanged: its alpha stays 0.5 and is not made opaque as for a
    // colour written with three numbers.
    EXPECT_FLOAT_EQ(p.getColour("shield", sky::Color{0.0f, 0.0f, 0.0f, 0.5f}).a, 0.5f);
    EXPECT_TRUE(p.getStrings("shield").empty());
}

TEST(Properties, SettingAKeyAgainReplacesIt) {
    Properties p = sample();
    p.set("damage", 5.0);
    EXPECT_EQ(p.getInt("damage"), 5);
    const std::vector<std::string> keys = p.keys();
    // The key is listed once, so the second set replaced the entry and did not add another beside
    // it.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "damage"), 1);
}

struct WrongKindCase {
    const char* name;
    // Takes a const reference, so a case that needs other data has to change a copy.
    std::function<void(const Properties&)> read;
    const char* message;
};

class PropertiesWrongKind : public ::testing::TestWithParam<WrongKindCase> {};

TEST_P(PropertiesWrongKind, StopsNamingTheKeyAndWhereItWasWritten) {
    const Properties p = sample();
    // The read runs in a child process whose error output is searched for this text. The pattern
    // starts partway into sample()'s context, so the words before the file name are not checked.
    EXPECT_EXIT(GetParam().read(p), ::testing::ExitedWithCode(3),
                std::string("bots.json\", object \"bot\", component \"botBrain\": ") +
                    GetParam().message);
}

// A present key of the wrong kind is an error and never falls back to the default, unlike a
// missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesWrongKind,
    ::testing::Values(
        WrongKindCase{"FractionAsInt", [](const Properties& p) { p.getInt("speed"); },
                      "\"speed\" must be a whole number"},
        WrongKindCase{"StringAsFloat", [](const Properties& p) { p.getFloat("owner"); },
                      "\"owner\" must be a number"},
        WrongKindCase{"NumberAsBool", [](const Properties& p) { p.getBool("damage"); },
                      "\"damage\" must be true or false"},
        WrongKindCase{"ListAsString", [](const Properties& p) { p.getString("targets"); },
                      "\"targets\" must be a string"},
        WrongKindCase{"NumberAsVec3", [](const Properties& p) { p.getVec3("speed"); },
                      "\"speed\" must be a list of 3 numbers"},
        WrongKindCase{"TwoNumbersAsColour",
                      [](const Properties& p) {
                          Properties q = p;
                          // Two numbers are too few for a colour, though the value is a list of
                          // numbers, so the length is checked as well as the kind.
                          q.set("tint", std::vector<double>{1.0, 0.0});
                          q.getColour("tint");
                      },
                      "\"tint\" must be a colour"},
        WrongKindCase{"NumbersAsStrings", [](const Properties& p) { p.getStrings("offset"); },
                      "\"offset\" must be a list of strings"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace

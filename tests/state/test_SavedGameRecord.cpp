/*
 * Checks the text form of a saved game and the merge of two of them. A Record is seventeen
 * numbers, taken from DataHolder by FromMemory and put back by ToMemory. ToText writes a dash
 * before each number, and Parse reads such bytes back or gives no record when they are malformed.
 * MergeWith combines a local and a cloud record place by place, so the order of the places ties
 * these steps together.
 */
#include "state/SavedGameRecord.h"

#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;
using skylorn::SavedGameRecord;
using Record = SavedGameRecord::Record;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Each value is its index plus one, so a swapped or shifted place shows.
Record OneToSeventeen() {
    Record r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = int(i) + 1;
    }
    return r;
}

TEST(SavedGameRecord, ReadsAndWritesBestScoresThenStatisticsInOrder) {
    DataHolder::NormalScore1(1);
    DataHolder::NormalScore2(2);
    DataHolder::NormalScore3(3);
    DataHolder::DailyScore1(4);
    DataHolder::DailyScore2(5);
    DataHolder::DailyScore3(6);
    for (std::size_t i = 0; i < DataHolder::op_Statistics.size(); ++i) {
        // Statistics start at place 6, after the six scores: op_Statistics[0] is 7 and
        // op_Statistics[10] is 17.
        DataHolder::op_Statistics[i] = int(i) + 7;
    }
    EXPECT_EQ(SavedGameRecord::FromMemory(), OneToSeventeen());
    EXPECT_EQ(SavedGameRecord::ToText(SavedGameRecord::FromMemory()),
              "-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17");

    Record back{};
    back[3] = 40;
    back[16] = 99;
    // The record replaces memory, zeros included: NormalScore1 falls from 1 to 0.
    SavedGameRecord::ToMemory(back);
    EXPECT_EQ(DataHolder::DailyScore1(), 40);
    EXPECT_EQ(DataHolder::NormalScore1(), 0);
    EXPECT_EQ(DataHolder::op_Statistics[10], 99);
    // No fixture resets the static state here, so the test does it for the ones after it.
    DataHolder::Reset();
}

TEST(SavedGameRecord, NeverWritesANegativeValue) {
    Record r{};
    // A minus sign would read as a second separator, and Parse refuses an empty piece.
    r[0] = -5;
    EXPECT_EQ(SavedGameRecord::ToText(r), "-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
}

TEST(SavedGameRecord, ParsesItsOwnTextAndIgnoresNumbersPastTheSeventeenth) {
    const std::string text = SavedGameRecord::ToText(OneToSeventeen());
    EXPECT_EQ(SavedGameRecord::Parse(Bytes(text)), OneToSeventeen());
    EXPECT_EQ(SavedGameRecord::Parse(Bytes(text + "-18-19")), OneToSeventeen());
    EXPECT_EQ(SavedGameRecord::Parse(Bytes(text + "-")), OneToSeventeen());
    EXPECT_EQ(SavedGameRecord::Parse(Bytes(text + "-junk")), OneToSeventeen());
    // The largest int must survive the round trip; one more, 2147483648, is refused in the next
    // test.
    const Record big = [] {
        Record r{};
        r[6] = 2147483647;
        return r;
    }();
    EXPECT_EQ(SavedGameRecord::Parse(Bytes(SavedGameRecord::ToText(big))), big);
}

TEST(SavedGameRecord, RefusesAnyTextThatIsNotSeventeenPlainNumbers) {
    const std::string good = "-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17";
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"sixteen numbers", Bytes("-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16")},
        {"an empty piece", Bytes("-1-2-3--5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"a negative value", Bytes("--5-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"a letter", Bytes("-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-1x")},
        {"a plus sign", Bytes("-+1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"a space", Bytes("-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16- 17")},
        {"a decimal point", Bytes("-1.5-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"an overflow", Bytes("-2147483648-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"a huge number", Bytes("-99999999999999999999-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17")},
        {"invalid UTF-8",
         [&] {
             // 0xC3 starts a two-byte character whose second byte is absent.
             auto b = Bytes(good);
             b.push_back(0xC3);
             return b;
         }()},
        {"an overlong UTF-8 form",
         [&] {
             // 0xC0 0xAD is an overlong spelling of the dash. It lies past the seventeenth number,
             // where junk is ignored, yet the text is still refused: bad encoding counts there
             // too.
             auto b = Bytes(good + "-");
             b.insert(b.end(), {0xC0, 0xAD});
             return b;
         }()},
        {"a non-ASCII digit", Bytes("-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-\xd9\xa1")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SavedGameRecord::Parse(c.bytes)) << c.name;
    }
}

TEST(SavedGameRecord, MergeTakesTheHigherOfEachPositionAndSaysWhetherTheDeviceWasAhead) {
    // Places not listed stay 0.
    const auto rec = [](std::initializer_list<std::pair<int, int>> set) {
        Record r{};
        for (const auto& [i, v] : set) {
            r[std::size_t(i)] = v;
        }
        return r;
    };
    const struct {
        const char* name;
        Record local;
        Record cloud;
        Record merged;
        bool deviceNewer;
    } cases[] = {
        {"cloud ahead", rec({}), rec({{0, 5}, {6, 200}}), rec({{0, 5}, {6, 200}}), false},
        {"device ahead", rec({{6, 3}}), rec({}), rec({{6, 3}}), true},
        {"mixed", rec({{0, 7}, {6, 4}}), rec({{6, 10}}), rec({{0, 7}, {6, 10}}), true},
        {"equal", rec({{16, 2}}), rec({{16, 2}}), rec({{16, 2}}), false},
    };
    for (const auto& c : cases) {
        // In the mixed case place 0 takes 7 from the device and place 6 takes 10 from the cloud;
        // one higher local place is enough to make deviceNewer true.
        const SavedGameRecord::Merge m = SavedGameRecord::MergeWith(c.local, c.cloud);
        EXPECT_EQ(m.merged, c.merged) << c.name;
        EXPECT_EQ(m.deviceNewer, c.deviceNewer) << c.name;
    }
}

} // namespace

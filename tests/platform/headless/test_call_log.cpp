/*
 * Checks that a call log holds a bounded number of formatted calls, dropping the oldest, and that
 * one built with false holds none.
 */
#include "platform/headless/call_log.h"

#include <gtest/gtest.h>

namespace {

TEST(CallLog, KeepsTheLatestCallsOfALongRun) {
    sky::CallLog log;
    const int total = int(sky::CallLog::kMaxCalls) * 3 + 5;
    for (int i = 0; i < total; ++i) {
        log.add("play %d", i);
    }
    ASSERT_LE(log.calls().size(), sky::CallLog::kMaxCalls);
    EXPECT_GE(log.calls().size(), sky::CallLog::kMaxCalls / 2);
    EXPECT_EQ(log.calls().back(), "play " + std::to_string(total - 1));
    // Skips the five characters of "play " to read the number.
    const int first = std::stoi(log.calls().front().substr(5));
    EXPECT_EQ(first, total - int(log.calls().size())) << "nothing lost in between";
}

TEST(CallLog, AStandInForMissingHardwareKeepsNothing) {
    sky::CallLog log(false);
    log.add("stop %d", 1);
    EXPECT_TRUE(log.calls().empty());
}

} // namespace

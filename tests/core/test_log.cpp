/*
 * Checks that log messages and content errors come out as one printable line, and that a content
 * error either ends the process or is handed back. Outside catchContentError it exits with code 3;
 * inside, the message becomes the return value. Exits are checked in a child process, so the test
 * program itself goes on.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The pattern is escaped twice, for C++ and for the regular expression: four backslashes and an n
// match one backslash and an n in the output. The anchors rule out any text before or after the
// line.
TEST(ContentError, StopsWithOneLineAndCodeThreeWhateverTheMessageHolds) {
    EXPECT_EXIT(
        sky::contentError("template \"a\nb\x1b[31m\xff\" is defined twice"),
        ::testing::ExitedWithCode(3),
        "^skylorn: content error: template \"a\\\\nb\\\\x1b\\[31m\\\\xff\" is defined twice\n$");
}

TEST(Log, PrintsEveryMessageAsOneLineOfPrintableText) {
    EXPECT_EXIT(
        {
            sky::logWarning("stored value 'a\nb\x1b]0;x\x07\xff' for \"NS3\" is not a number");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^skylorn: warning: stored value 'a\\\\nb\\\\x1b]0;x\\\\x07\\\\xff' for \"NS3\" is not a "
        "number\n$");
    sky::setLogCapture(true);
    sky::logError("a\rb");
    // Captured text has the level but not the "skylorn: " prefix that the printed line carries.
    EXPECT_EQ(sky::capturedLog(), "error: a\\rb\n");
    sky::clearCapturedLog();
    sky::setLogCapture(false);
}

// The first callable raises the count to 1 and the second stops before its increment. A catch that
// ends inside another gives control back to the outer one, hence "outer after inner"; once none is
// left, an error ends the process again.
TEST(ContentError, IsHandedBackInsideACatchAndStopsAgainAfterIt) {
    int reached = 0;
    EXPECT_EQ(sky::catchContentError([&] { ++reached; }), std::nullopt);
    const std::optional<std::string> caught = sky::catchContentError([&] {
        sky::contentError("clip \"walk\" is defined twice");
        ++reached;
    });
    EXPECT_EQ(caught, "clip \"walk\" is defined twice");
    EXPECT_EQ(reached, 1) << "nothing after the error runs";
    const std::optional<std::string> outer = sky::catchContentError([] {
        const std::optional<std::string> inner =
            sky::catchContentError([] { sky::contentError("inner"); });
        sky::contentError("outer after " + inner.value_or("nothing"));
    });
    EXPECT_EQ(outer, "outer after inner");
    EXPECT_EXIT(sky::contentError("after"), ::testing::ExitedWithCode(3), "content error: after");
}

} // namespace

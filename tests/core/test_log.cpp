/*
 * Checks that a content error ends the process with code 3 and a single escaped line, unless it is
 * raised inside catchContentError, which returns the message instead.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ContentError, StopsWithOneLineAndCodeThreeWhateverTheMessageHolds) {
    // Control characters must come out as text: the line break as \x0a and the escape character as
    // \x1b, so the message cannot split the line.
    EXPECT_EXIT(sky::contentError("template \"a\nb\x1b[31m\" is defined twice"),
                ::testing::ExitedWithCode(3),
                "^skylorn: content error: template \"a\\\\x0ab\\\\x1b\\[31m\" is defined twice\n$");
}

TEST(ContentError, IsHandedBackInsideACatchAndStopsAgainAfterIt) {
    int reached = 0;
    EXPECT_EQ(sky::catchContentError([&] { ++reached; }), std::nullopt);
    const std::optional<std::string> caught = sky::catchContentError([&] {
        sky::contentError("clip \"walk\" is defined twice");
        ++reached;
    });
    EXPECT_EQ(caught, "clip \"walk\" is defined twice");
    EXPECT_EQ(reached, 1) << "nothing after the error runs";
    // The inner catch is over when the outer error is raised, so it must bring the outer catch
    // back into force and not switch catching off.
    const std::optional<std::string> outer = sky::catchContentError([] {
        const std::optional<std::string> inner =
            sky::catchContentError([] { sky::contentError("inner"); });
        sky::contentError("outer after " + inner.value_or("nothing"));
    });
    EXPECT_EQ(outer, "outer after inner");
    EXPECT_EXIT(sky::contentError("after"), ::testing::ExitedWithCode(3), "content error: after");
}

} // namespace

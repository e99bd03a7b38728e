#pragma once

// Node runs the suite as one process that cannot fork, so gtest has no death tests there: a
// test that needs a process to end is skipped and counted as such, never passed. Its statement
// is still compiled, and what the test streams into it is shown.
#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST
#define SKYLORN_SKIPPED_DEATH(statement)                                                           \
    if (false) {                                                                                   \
        statement;                                                                                 \
    } else                                                                                         \
        GTEST_SKIP() << "needs a process of its own to end; "
#define EXPECT_EXIT(statement, ...) SKYLORN_SKIPPED_DEATH(statement)
#define ASSERT_EXIT(statement, ...) SKYLORN_SKIPPED_DEATH(statement)
#define EXPECT_DEATH(statement, ...) SKYLORN_SKIPPED_DEATH(statement)
#define ASSERT_DEATH(statement, ...) SKYLORN_SKIPPED_DEATH(statement)
#endif

// A caller's burst is taken, a flood is not, and the bucket fills again with time.
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace {

using skylorn::services::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, TakesABurstThenRefillsAtItsRate) {
    RateLimiter limiter(3.0, 60.0);
    const RateLimiter::Clock::time_point start{};
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(limiter.take("a", start), 0s) << i;
    }
    // The time has not moved, so the bucket is empty. At 3 a second the next token is a third of a
    // second away, which is told as a whole second.
    EXPECT_EQ(limiter.take("a", start), 1s);
    EXPECT_EQ(limiter.take("b", start), 0s) << "another caller has a bucket of its own";
    // 340 ms at 3 a second give 1.02 tokens: one call is taken, and the 0.02 left over does not
    // pay for the next.
    EXPECT_EQ(limiter.take("a", start + 340ms), 0s) << "a third of a second gives one more";
    EXPECT_EQ(limiter.take("a", start + 340ms), 1s);
    EXPECT_EQ(limiter.take("a", start + 40s), 0s);
}

TEST(RateLimiter, ForgetsNoOneStillLimited) {
    RateLimiter limiter(3.0, 2.0);
    const RateLimiter::Clock::time_point start{};
    // These two spend the burst of 2. The clock stands still through the sweep, so a limiter that
    // dropped this bucket would start a full one and answer 0 s below.
    limiter.take("flood", start);
    limiter.take("flood", start);
    for (int i = 0; i < 5000; ++i) { // enough callers to sweep the table
        limiter.take("caller " + std::to_string(i), start);
    }
    EXPECT_EQ(limiter.take("flood", start), 1s);
}

TEST(RateLimiter, ZeroRateTakesEverything) {
    // With a rate of 0 the burst of 1 holds nothing back: a hundred calls in a row are taken.
    RateLimiter limiter(0.0, 1.0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(limiter.take("a"), 0s);
    }
}

} // namespace

/*
 * Drives a queue of requests with a clock the test sets by hand. A request has a time limit, a try
 * that returns true once it has answered, and a callback for running out of time; polling runs the
 * tries and drops what has finished. The tests log the answers in a list, so that their order and
 * number can be compared.
 */
#include "platform/service_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ServiceRequests, EachRequestAnswersOnceAtAPollAndRetriesUntilItsTimeRunsOut) {
    double now = 0.0;
    sky::ServiceRequests requests([&] { return now; });
    std::vector<std::string> answers;
    int busyTries = 0;
    requests.add(
        5.0, [&] { return answers.emplace_back("quick"), true; },
        [&] { answers.emplace_back("quick timed out"); });
    // The comma expression after && runs on the third try alone, so the answer is logged once. The
    // first poll makes try 1, and the two polls at 4.9 make tries 2 and 3.
    requests.add(
        5.0, [&] { return ++busyTries == 3 && (answers.emplace_back("busy"), true); },
        [&] { answers.emplace_back("busy timed out"); });
    requests.add(
        5.0, [] { return false; }, [&] { answers.emplace_back("silent timed out"); });
    EXPECT_TRUE(answers.empty()) << "nothing answers when added";

    requests.poll();
    EXPECT_EQ(answers, std::vector<std::string>{"quick"});
    now = 4.9;
    requests.poll();
    requests.poll();
    EXPECT_EQ(answers, (std::vector<std::string>{"quick", "busy"}));
    // Exactly the limit already counts as run out. The second poll shows that the timeout is not
    // reported again.
    now = 5.0;
    requests.poll();
    requests.poll();
    EXPECT_EQ(answers, (std::vector<std::string>{"quick", "busy", "silent timed out"}));
    EXPECT_EQ(requests.pending(), 0u);
}

TEST(ServiceRequests, ARequestMadeByAnAnswerWaitsForTheNextPollBehindTheWaitingOnes) {
    double now = 0.0;
    sky::ServiceRequests requests([&] { return now; });
    std::vector<std::string> answers;
    bool waitOver = false;
    requests.add(
        10.0, [&] { return waitOver && (answers.emplace_back("waiting"), true); }, [] {});
    requests.add(
        10.0,
        [&] {
            answers.emplace_back("first");
            // Added from inside a running poll, so the queue must cope with growing while it is
            // being worked through.
            requests.add(
                10.0, [&] { return answers.emplace_back("second"), true; }, [] {});
            return true;
        },
        [] {});
    requests.poll();
    EXPECT_EQ(answers, std::vector<std::string>{"first"});
    waitOver = true;
    requests.poll();
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "waiting", "second"}));
}

} // namespace

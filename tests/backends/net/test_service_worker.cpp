#include "net/service_worker.h"

#include "backends/net/fake_service_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

std::vector<sky::ServiceWorker::Answer> answersOf(sky::ServiceWorker& worker, std::size_t count) {
    std::vector<sky::ServiceWorker::Answer> answers;
    for (int i = 0; i < 1'000'000 && answers.size() < count; ++i) {
        worker.takeAnswers(answers);
        std::this_thread::yield();
    }
    return answers;
}

TEST(ServiceWorker, SendsInTheOrderGivenAndHandsEachAnswerBackOnce) {
    auto server = std::make_shared<skytest::FakeServiceServer>();
    server->answerWith([](const sky::HttpRequest& request) {
        sky::HttpResponse response;
        response.status = 200;
        response.body = request.path;
        return response;
    });
    sky::ServiceWorker worker(std::make_unique<skytest::FakeServiceServer::Transport>(server));
    for (std::uint64_t ticket = 1; ticket <= 5; ++ticket) {
        worker.send(ticket, {"GET", "/" + std::to_string(ticket), "", ""});
    }
    const auto answers = answersOf(worker, 5);
    ASSERT_EQ(answers.size(), 5u);
    for (std::uint64_t ticket = 1; ticket <= 5; ++ticket) {
        EXPECT_EQ(answers[ticket - 1].first, ticket);
        EXPECT_EQ(answers[ticket - 1].second.body, "/" + std::to_string(ticket));
    }
    std::vector<sky::ServiceWorker::Answer> more;
    worker.takeAnswers(more);
    EXPECT_TRUE(more.empty());
    EXPECT_EQ(worker.inFlight(), 0u);
}

TEST(ServiceWorker, StoppingDropsWhatWaitsAndFinishesTheRequestUnderWay) {
    auto server = std::make_shared<skytest::FakeServiceServer>();
    server->hold();
    {
        sky::ServiceWorker worker(std::make_unique<skytest::FakeServiceServer::Transport>(server));
        for (std::uint64_t ticket = 1; ticket <= 3; ++ticket) {
            worker.send(ticket, {"POST", "/v1/scores", "{}", ""});
        }
        for (int i = 0; i < 1'000'000 && server->requests().empty(); ++i) {
            std::this_thread::yield();
        }
        EXPECT_EQ(worker.inFlight(), 3u);
        worker.stop();
        worker.send(4, {"POST", "/v1/scores", "{}", ""});
        EXPECT_EQ(worker.inFlight(), 1u) << "the one under way";
        server->release();
        const auto answers = answersOf(worker, 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, 1u);
    }
    EXPECT_EQ(server->requests().size(), 1u) << "only the one under way was sent";
}

} // namespace

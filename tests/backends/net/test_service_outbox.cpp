#include "net/service_outbox.h"

#include "core/log.h"
#include "platform/headless/memory_key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;

std::vector<std::string> keysOf(const sky::ServiceOutbox& outbox) {
    std::vector<std::string> keys;
    for (const sky::ServiceOutbox::Submission& submission : outbox.waiting()) {
        keys.push_back(submission.key);
    }
    return keys;
}

TEST(ServiceOutbox, KeepsEachSubmissionOnceInOrderAcrossARestart) {
    sky::MemoryKeyValueStore store;
    {
        sky::ServiceOutbox outbox(store);
        EXPECT_TRUE(outbox.add({"score a", "/v1/scores", "{\"score\":1}"}));
        EXPECT_TRUE(outbox.add({"achievement b", "/v1/achievements", "{}"}));
        EXPECT_FALSE(outbox.add({"score a", "/v1/scores", "{\"score\":1}"})) << "already waiting";
        EXPECT_TRUE(outbox.add({"score c", "/v1/scores", "{\"score\":3}"}));
        outbox.remove("achievement b");
    }
    const sky::ServiceOutbox reopened(store);
    EXPECT_EQ(keysOf(reopened), (std::vector<std::string>{"score a", "score c"}));
    EXPECT_EQ(reopened.waiting()[1].body, "{\"score\":3}");
    EXPECT_EQ(reopened.waiting()[1].path, "/v1/scores");

    sky::ServiceOutbox emptied(store);
    emptied.remove("score a");
    emptied.remove("score c");
    EXPECT_FALSE(store.hasKey(sky::ServiceOutbox::kStoreKey)) << "nothing left behind";
}

TEST(ServiceOutbox, AStoredValueTheGameCannotHaveWrittenIsDroppedWithOneLine) {
    for (const char* stored : {"not json", "{\"key\": \"a\"}", "[{\"key\": 3}]", "[1]"}) {
        SCOPED_TRACE(stored);
        sky::setLogCapture(true);
        sky::clearCapturedLog();
        sky::MemoryKeyValueStore store;
        store.setString(sky::ServiceOutbox::kStoreKey, stored);
        const sky::ServiceOutbox outbox(store);
        EXPECT_TRUE(outbox.waiting().empty());
        EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr(sky::ServiceOutbox::kStoreKey));
        EXPECT_FALSE(store.hasKey(sky::ServiceOutbox::kStoreKey));
        sky::setLogCapture(false);
    }
}

} // namespace

/*
 * Checks that a crash record reaches the service both from the main thread, where the reply
 * arrives while the loop is pumped, and from a worker, where it has arrived by the time the call
 * returns. A failed submission then has to yield the service's own message.
 */
#include "api/API.h"
#include "api/ErrorLogClient.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <future>

using platform::Json;

namespace {

class ErrorLogClientThreads : public testsupport::ApiFixture {};

TEST_F(ErrorLogClientThreads, SubmitsTheRecordOnBothThreads) {
    fake().addAccount("reporter@example.com", "Rep-0rter-pass");
    bool signedIn = false;
    api::API::login("reporter@example.com", "Rep-0rter-pass", [&](bool ok, const auto&) { signedIn = ok; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn; }));
    // Drops the sign-in's own traffic from the log, so that the count of two below covers just the
    // two submissions.
    fake().control("DELETE", "/requests");

    api::ErrorLogClient client;
    const Json record{{"UserEmail", "reporter@example.com"}, {"LogMessage", "boom"}, {"LogLevel", 4},
                      {"Timestamp", "2026-01-01T00:00:00Z"}};
    std::optional<Json> mainReply;
    client.submitCrash(record, [&](const Json& r) { mainReply = r; }, nullptr);
    EXPECT_FALSE(mainReply);  // asynchronous on the main thread
    ASSERT_TRUE(pumpUntil([&] { return mainReply.has_value(); }));
    EXPECT_EQ((*mainReply)["Success"], true);

    std::optional<Json> workerReply;
    // Waiting on the future makes the worker's write to workerReply complete before the main
    // thread reads it.
    std::async(std::launch::async, [&] { client.submitCrash(record, [&](const Json& r) { workerReply = r; }, nullptr); }).get();
    ASSERT_TRUE(workerReply);  // synchronous elsewhere
    const auto requests = fake().requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        EXPECT_EQ(r["requestLine"], "PUT /api/Logs/SubmitCrash HTTP/1.1");
        EXPECT_EQ(r["body"], platform::writeJson(record));
    }

    std::optional<Json> failure;
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", R"({"Message":"Down"})"}});
    // A null success callback is accepted here, as the null error callback was above.
    client.submitCrash(record, nullptr, [&](const Json& r) { failure = r; });
    ASSERT_TRUE(pumpUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(client.getErrorMessages3(*failure), "Down");
}

} // namespace

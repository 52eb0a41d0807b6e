/*
 * Pins down how three kinds of error reply become text for the user: validation messages,
 * notifications and a single message. The fixture installs a translator that marks whatever passes
 * through it, so an expected string shows whether a text was translated and with which key. A
 * reply with nothing usable falls back to one fixed sentence.
 */
#include "api/API.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <vector>

using api::API;
using platform::Json;

namespace {

constexpr const char* kUnknown = "An unknown error has occurred.";

class ErrorTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        api::ClientServices services;
        // Wraps the text in angle brackets and appends the key after a bar, so "one" without a key
        // becomes "<one>".
        services.translate = [](const std::string& english, const std::optional<std::string>& key) {
            return "<" + english + (key ? "|" + *key : "") + ">";
        };
        hooks.push_back(testsupport::ScopedHook::viaSetter(&API::setServices, services));
    }
    void TearDown() override { hooks.clear(); }
    // Holds the hook beyond SetUp; as a local it would be destroyed when SetUp returns.
    std::vector<testsupport::ScopedHook> hooks;
};

TEST_F(ErrorTextsTest, ModelStateMessagesOnePerLine) {
    // Only arrays add lines: the null under "c" and the bare string under "d" are passed over.
    // Each message is translated by itself, before its newline.
    const Json result = Json::parse(R"({"ModelState":{"a":["one"],"b":["two","three"],"c":null,"d":"x"}})");
    EXPECT_EQ(API::getErrorMessages(result, false), "one\ntwo\nthree\n");
    EXPECT_EQ(API::getErrorMessages(result), "<one>\n<two>\n<three>\n");
    for (const Json& none : {Json(), Json::parse("{}"), Json::parse(R"({"ModelState":{}})")}) {
        EXPECT_EQ(API::getErrorMessages(none, false), kUnknown);
        EXPECT_EQ(API::getErrorMessages(none), "<An unknown error has occurred.|10033>");
    }
}

TEST_F(ErrorTextsTest, NotificationsAsTitleAndDetails) {
    // The separator appears only when both halves have text. Entries with neither add no line, and
    // the number and boolean are written out as "5: true".
    const Json result = Json::parse(R"({"Notifications":[{"Title":"A","Details":"B"},{"Details":"C"},{"Title":"D"},
        {"Title":null,"Details":null},{},{"Title":5,"Details":true}]})");
    EXPECT_EQ(API::getErrorMessages2(result, false), "A: B\nC\nD\n5: true\n");
    EXPECT_EQ(API::getErrorMessages2(Json::parse(R"({"Notifications":[{},{"Title":null}]})"), false), kUnknown);
    EXPECT_EQ(API::getErrorMessages2(nullptr, false), kUnknown);
}

TEST_F(ErrorTextsTest, MessageOrTheFallback) {
    EXPECT_EQ(API::getErrorMessages3(Json{{"Message", "Offline"}}), "<Offline>");
    EXPECT_EQ(API::getErrorMessages3(Json{{"Message", "Offline"}}, false), "Offline");
    // Empty and null messages count as absent, while a number is turned into text.
    EXPECT_EQ(API::getErrorMessages3(Json{{"Message", ""}}, false), kUnknown);
    EXPECT_EQ(API::getErrorMessages3(Json{{"Message", nullptr}}, false), kUnknown);
    EXPECT_EQ(API::getErrorMessages3(Json{{"Message", 12}}, false), "12");
    EXPECT_EQ(API::unknownErrorMessage(false), kUnknown);
}

} // namespace

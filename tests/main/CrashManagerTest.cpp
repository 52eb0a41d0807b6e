#include "CrashManager.h"

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "support/Box.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"
#include "utils/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

using platform::Json;

namespace {

struct FakeLogService : utils::ErrorLogService {
    std::vector<Json> records;
    Json reply = Json{{"Success", false}, {"Details", "refused"}};
    void submitCrash(const Json& record, Handler onSuccess, Handler) override {
        records.push_back(record);
        onSuccess(reply);
    }
    std::string getErrorMessages(const Json& r) override { return r.dump(); }
    std::string getErrorMessages2(const Json& r) override { return "messages2:" + r["Details"].get<std::string>(); }
    std::string getErrorMessages3(const Json& r) override { return r.dump(); }
};

struct FakeSettings : utils::ErrorSettings {
    Json get(const std::string& key) override {
        return key == "profile.cache.userAccount" ? Json::parse(R"({"UserInfo":{"email":"coach@example.org"}})")
                                                  : Json();
    }
};

TEST(CrashManagerTest, AThrowingClickHandlerIsRecordedReportedAndTheStageGoesOn) {
    testsupport::TempHome home;
    auto service = std::make_shared<FakeLogService>();
    std::vector<std::string> lines;
    std::shared_ptr<platform::Application> app;
    std::optional<CrashManager> crashes;
    int clicks = 0;
    {
        const auto logService = testsupport::ScopedHook::viaSetter(&utils::Error::setLogService, service);
        const auto settings =
            testsupport::ScopedHook::viaSetter(&utils::Error::setSettings, std::make_shared<FakeSettings>());
        const auto sink = testsupport::scopedTraceSink([&](const std::string& l) { lines.push_back(l); });

        app = platform::Application::create({.backend = platform::BackendKind::Headless});
        crashes.emplace();
        EXPECT_TRUE(crashes->kit().runId().starts_with("Vellora 4.0"));
        auto button = testing_support::Box::create("button", {0, 0, 50, 50}, 0xFF00FF00);
        app->stage().addChild(button);
        button->addEventListener("click", [&] {
            ++clicks;
            if (clicks != 2) throw platform::Error("Handler failed " + std::to_string(clicks));
        });
        for (int i = 0; i < 3; ++i) app->input().click(10, 10);
    }

    EXPECT_EQ(clicks, 3) << "the stage keeps dispatching after a crash";
    const std::string folder = home.library() + "/Crashes";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{crashes->kit().runId() + "-1.txt", crashes->kit().runId() + "-2.txt"}));

    ASSERT_EQ(service->records.size(), 2u);
    const Json& record = service->records[0];
    EXPECT_EQ(record["UserEmail"], "coach@example.org");
    EXPECT_EQ(record["LogLevel"], 4);
    const std::string message = record["LogMessage"];
    EXPECT_TRUE(message.starts_with("Linux ")) << message;
    EXPECT_NE(message.find("\n"), std::string::npos);
    EXPECT_NE(message.find("Handler failed 1"), std::string::npos) << message;
    EXPECT_NE(message.find(crashes->kit().runId()), std::string::npos);
    EXPECT_NE(service->records[1]["LogMessage"].get<std::string>().find("Handler failed 3"), std::string::npos);

    int refused = 0, postCrash = 0;
    for (const auto& l : lines) {
        if (l.find(": submitCrash: ,messages2:refused") != std::string::npos) ++refused;
        if (l.find("postCrash()") != std::string::npos) ++postCrash;
    }
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(postCrash, 2);
}

} // namespace

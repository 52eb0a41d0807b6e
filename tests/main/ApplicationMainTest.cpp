#include "ApplicationMain.h"
#include "RightPanel.h"

#include "DocumentClass.h"
#include "Main.h"
#include "OfflineStart.h"
#include "api/API.h"
#include "store/Store.h"
#include "Intro.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/MovieClip.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using platform::Json;

namespace {

TEST(ProgramEntry, WindowAttributesTakeConfigThenCommandLineOverrides) {
    const auto defaults = ApplicationMain::windowAttributes(nullptr, {});
    EXPECT_EQ(defaults.width, 1080);
    EXPECT_EQ(defaults.height, 670);
    EXPECT_TRUE(defaults.resizable);
    EXPECT_TRUE(defaults.allowHighDPI);
    EXPECT_EQ(defaults.title, "Vellora");
    EXPECT_EQ(defaults.background, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(defaults.frameRate, 30);
    EXPECT_EQ(defaults.antialiasing, 4);
    EXPECT_FALSE(defaults.fullscreen || defaults.maximized || defaults.hidden || defaults.borderless ||
                 defaults.alwaysOnTop || defaults.vsync);

    const Json config = {{"width", 800}, {"antialiasing", 0}, {"colour", "red"}, {"stencil", false},
                         {"height", "tall"}, {"maximized", true}};
    const auto configured = ApplicationMain::windowAttributes(config, {});
    EXPECT_EQ(configured.width, 800);
    EXPECT_EQ(configured.antialiasing, 0);
    EXPECT_EQ(configured.height, 670) << "a value of the wrong kind changes nothing";
    EXPECT_TRUE(configured.maximized);

    const auto commandLine = ApplicationMain::windowAttributes(
        config, {"--width=900", "--fullscreen=true", "--title=Coach", "--background=0x000000", "--frameRate=60",
                 "--bogus=1", "plain", "--vsync"});
    EXPECT_EQ(commandLine.width, 900);
    EXPECT_TRUE(commandLine.fullscreen);
    EXPECT_EQ(commandLine.title, "Coach");
    EXPECT_EQ(commandLine.background, 0u);
    EXPECT_DOUBLE_EQ(commandLine.frameRate, 60);
    EXPECT_FALSE(commandLine.vsync);
}

TEST(ProgramEntry, IdentityValues) {
    EXPECT_EQ(platform::Application::meta("name"), "Vellora");
    EXPECT_EQ(platform::Application::meta("version"), "4.4.1");
    EXPECT_EQ(platform::Application::meta("build"), "3251");
    EXPECT_EQ(platform::Application::meta("file"), "Vellora");
    EXPECT_TRUE(platform::Application::meta("company").has_value());
    EXPECT_TRUE(platform::Application::meta("packageName").has_value());
}

class ProgramStart : public ::testing::Test {
protected:
    ProgramStart() { main_test::serviceOutOfReach(); }
    ~ProgramStart() override { main_test::waitForEditor(*app); }
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 2160, .height = 1340, .backend = platform::BackendKind::Headless});
};

TEST_F(ProgramStart, UsesAContainerAlreadyOnTheStage) {
    const auto existing = platform::MovieClip::create();
    app->stage().addChild(existing);
    const auto document = ApplicationMain::start(app->stage());
    EXPECT_EQ(document->parent(), existing.get());
    EXPECT_EQ(app->stage().numChildren(), 1);
    EXPECT_EQ(Main::get_instance(), document);
    EXPECT_DOUBLE_EQ(document->sceneLayer->scaleX(), 2) << "laid out for the real stage size";
}

// The web service address written in the settings file is the one the client uses from the start.
TEST_F(ProgramStart, ServicesTakeTheAddressFromTheSettingsFile) {
    std::filesystem::create_directories(home.library());
    std::ofstream(home.library() + "/store.json") << R"({"api.url": "https://127.0.0.1:9/stored/"})";
    ApplicationMain::start(app->stage());
    EXPECT_EQ(api::API::get_API_URL(), "https://127.0.0.1:9/stored/");
}

TEST_F(ProgramStart, PreloadsThenStartsInANewContainer) {
    std::shared_ptr<DocumentClass> document;
    ApplicationMain::preload(*app, {}, [&] { document = ApplicationMain::start(app->stage()); });
    EXPECT_EQ(document, nullptr) << "the libraries load first";
    app->runUntilIdle();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(app->stage().numChildren(), 1) << "the progress display is gone";
    EXPECT_EQ(document->parent(), app->stage().getChildAt(0).get());
    EXPECT_NE(std::dynamic_pointer_cast<Intro>(document->get_currentScene()), nullptr);
}

} // namespace

// "antialiasing" 0 draws hard edges: a filled circle shows only its two colours.
TEST(ProgramEntry, AntialiasingAttributeReachesTheRenderer) {
    const auto shades = [](int antialiasing) {
        auto attributes = ApplicationMain::windowAttributes({{"antialiasing", antialiasing}}, {});
        attributes.width = attributes.height = 40;
        attributes.backend = platform::BackendKind::Headless;
        auto app = platform::Application::create(attributes);
        auto disc = platform::MovieClip::create();
        disc->graphics().beginFill(0x000000);
        disc->graphics().drawCircle(20, 20, 13.3);
        app->stage().addChild(disc);
        const auto image = app->renderFrame();
        return std::set<uint32_t>(image.pixels.begin(), image.pixels.end()).size();
    };
    EXPECT_EQ(shades(0), 2u);
    EXPECT_GT(shades(4), 2u);
}

TEST(ProgramEntry, ServicesReachTheSettingsStoreAndTheApiLog) {
    testsupport::TempHome home;
    ApplicationMain::connectServices();
    const auto wiring = testsupport::ScopedHook::restoring([] {
        api::API::setServices({});
        Main::setTokenRefreshClient(nullptr);
        RightPanel::LogoSource::add = nullptr;
        RightPanel::LogoSource::remove = nullptr;
    });
    const auto services = api::API::services();
    ASSERT_TRUE(services.settings && services.appendApiLog && services.secrets);
    services.settings->put("connect.check", 5);
    EXPECT_EQ(store::Store::get_instance()->get("connect.check"), 5);
    services.settings->remove("connect.check");
    EXPECT_TRUE(store::Store::get_instance()->get("connect.check").is_null());
    // The client's entries end in a line break of their own: one line each, no blank lines between.
    services.appendApiLog("first: \n{\"a\":1}\n");
    services.appendApiLog("second\n");
    std::ifstream in(home.library() + "/api.log");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first: \n{\"a\":1}\nsecond\n");
    EXPECT_EQ(services.appVersion, "4.4.1");
    ASSERT_TRUE(services.translate);
    EXPECT_EQ(services.translate("Please Wait", std::nullopt), "Please Wait"); // no language loaded yet
}

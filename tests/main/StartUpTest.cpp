#include "DocumentClass.h"
#include "Editor.h"
#include "Main.h"
#include "OfflineStart.h"

#include "api/API.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "editor/header/Header.h"
#include "platform/MouseEvent.h"
#include "api/ClientServices.h"
#include "platform/SecretStore.h"
#include "constants/Typography.h"
#include "language/FallbackLanguage2.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/onboarding/OnboardingPopup.h"
#include "popups/permisson/DocumentPermissionDialog.h"
#include "popups/permisson/DocumentPermissionForm.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "support/ScopedHook.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using common::ui::events::MenuButtonEvent;

// The application object started on a headless stage in a fresh home, with the web service out of reach (a
// refused port), as on a machine without a network.
class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        main_test::serviceOutOfReach();
        std::filesystem::create_directories(home.library());
    }
    ~StartUpTest() override {
        auto* popups = managers::PopupManager::get_instance();
        while (!popups->get_popupStack().empty()) popups->closePopup();
    }
    void storeSettings(const platform::Json& values) {
        std::ofstream(home.library() + "/store.json") << values.dump();
    }
    void start() {
        auto root = platform::MovieClip::create();
        app->stage().addChild(root);
        main = DocumentClass::create(root);
        app->runUntilIdle();
    }
    // Frames until the editor is the scene (the language list answers on another thread).
    bool reachEditor() { return main_test::waitForEditor(*app); }
    std::shared_ptr<Editor> editor() const {
        return main ? std::dynamic_pointer_cast<Editor>(main->get_currentScene()) : nullptr;
    }
    static std::shared_ptr<popups::Popup> top() { return managers::PopupManager::get_instance()->currentPopup(); }
    std::string readLibraryFile(const std::string& name) const {
        std::ifstream in(home.library() + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
    std::shared_ptr<Main> main;
};

// A token is refreshed once three quarters of its lifetime have passed, in whole units, for any 64-bit times.
TEST(TokenTimes, RefreshFromThreeQuartersOfTheLifetime) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t now, tokenTime, lifetime;
        bool refresh;
    } cases[] = {
        {3999, 1000, 4000, false},
        {4000, 1000, 4000, true},
        {1, 0, 3, false}, // three quarters of 3 is 2.25: due at 2
        {2, 0, 3, true},
        {1'700'002'699'999, 1'700'000'000'000, 3'600'000, false},
        {1'700'002'700'000, 1'700'000'000'000, 3'600'000, true},
        {0, 0, 0, true}, // nothing stored
        {kMax, kMax - 1, kMax, false},
        {-4, -1, -4, true}, // a negative lifetime is due before the token was issued
    };
    for (const auto& c : cases)
        EXPECT_EQ(Main::tokenNeedsRefresh(c.now, c.tokenTime, c.lifetime), c.refresh)
            << c.now << " " << c.tokenTime << " " << c.lifetime;
}

TEST_F(StartUpTest, OnboardingUntilAccepted) {
    const struct {
        const char* name;
        platform::Json onboarding; // null: absent
        bool shown;
    } cases[] = {{"absent", nullptr, true}, {"accepted", true, false}, {"not a Boolean", "true", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Json settings = platform::Json::object();
        if (!c.onboarding.is_null()) settings["onboarding"] = c.onboarding;
        storeSettings(settings);
        store::Store::get_instance()->loadFromFile();
        start();
        ASSERT_TRUE(reachEditor());
        EXPECT_EQ(std::dynamic_pointer_cast<popups::onboarding::OnboardingPopup>(top()) != nullptr, c.shown);
        EXPECT_EQ(app->window().title(), "Vellora " + platform::Application::meta("version").value_or(""));
        EXPECT_TRUE(main->apiRefreshTimer) << "the refresh timer runs";
        auto* popups = managers::PopupManager::get_instance();
        while (!popups->get_popupStack().empty()) popups->closePopup();
        app->stage().removeChild(app->stage().getChildAt(0));
        main.reset();
    }
}

// With a stored user and refresh token, a token three quarters through its lifetime (or without stored times) is
// refreshed before the language list loads; a younger one, or no stored user, lets the list load at once. The token
// comes from the secret store.
TEST_F(StartUpTest, AnAgeingTokenIsRefreshedBeforeTheLanguagesLoad) {
    const struct {
        const char* name;
        bool user;
        std::optional<std::int64_t> age; // seconds since the token was issued, lifetime 3600; none: no times stored
        bool refreshed;
    } cases[] = {{"young", true, 2690, false},
                 {"due", true, 2710, true},
                 {"no times", true, std::nullopt, true},
                 {"no user", false, 2710, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        std::mutex logMutex;
        api::ClientServices services;
        services.secrets = std::make_shared<platform::MemorySecretStore>();
        services.secrets->put("api.refreshToken", "stored-refresh");
        services.appendApiLog = [&](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        const auto installed = testsupport::ScopedHook::viaSetter(&api::API::setServices, services);
        main_test::serviceOutOfReach();
        const std::int64_t now = api::API::get_localTimestamp();
        platform::Json settings = {{"onboarding", true}};
        if (c.user) settings["api.userName"] = "coach";
        if (c.age) {
            settings["api.accessTokenTime"] = now - *c.age;
            settings["api.accessTokenExpiration"] = 3600;
        }
        storeSettings(settings);
        store::Store::get_instance()->loadFromFile();
        start();
        ASSERT_TRUE(reachEditor());
        std::lock_guard lock(logMutex);
        const auto first = [&](const char* verb, const char* part) {
            return std::find_if(log.begin(), log.end(), [=](const std::string& line) {
                return line.find(verb) != std::string::npos && line.find(part) != std::string::npos;
            });
        };
        const auto languages = first("GET ", "/languages"), refresh = first("POST ", "Token");
        ASSERT_NE(languages, log.end()) << "the list loads either way";
        EXPECT_EQ(refresh < languages, c.refreshed);
        app->stage().removeChild(app->stage().getChildAt(0));
        main.reset();
    }
    main_test::serviceOutOfReach();
}

TEST_F(StartUpTest, PendingLanguageBecomesTheLanguage) {
    storeSettings({{"language", "EN"}, {"language_next", "DE"}, {"onboarding", true}});
    store::Store::get_instance()->loadFromFile();
    start();
    ASSERT_TRUE(reachEditor());
    EXPECT_EQ(store::Store::get_instance()->get("language"), "DE");
    EXPECT_FALSE(store::Store::get_instance()->has("language_next"));
    EXPECT_EQ(readLibraryFile("store.json").find("language_next"), std::string::npos);
}

// A language the settings kept for the next start is the one the program starts in.
TEST_F(StartUpTest, DeferredLanguageRunsAtTheNextStart) {
    const std::string savedLang = constants::Typography::LANG;
    auto english = language::FallbackLanguage2::getEN().front();
    const platform::Json japanese = {{"Id", 2}, {"Code", "JA"}, {"Name", "JA"},
                                     {"Translations", {{{"Key", "212"}, {"Value", "JA 212"}}}}};
    storeSettings({{"language", "EN"}, {"language_next", "JA"}, {"onboarding", true},
                   {language::LanguageManager::LANGUAGES_KEY, {english, japanese}}});
    store::Store::get_instance()->loadFromFile();
    start();
    ASSERT_TRUE(reachEditor());
    EXPECT_EQ(language::LanguageManager::getInstance()->get_currentLanguageCode(), "JA");
    EXPECT_EQ(language::LanguageManager::t("About", "212"), "JA 212");
    language::LanguageManager::resetForTests();
    constants::Typography::LANG = savedLang;
}

// A "Drills" that is a plain file cannot be listed: the dialog waits; once it is gone, "Try again" goes on.
TEST_F(StartUpTest, UnreadableDrillsFolderWaitsForTryAgain) {
    std::ofstream(home.library() + "/Drills") << "not a folder";
    start();
    for (int i = 0; i < 50; ++i) app->runFrames(1);
    auto dialog = std::dynamic_pointer_cast<popups::permisson::DocumentPermissionDialog>(top());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(editor());
    dialog->dispatchEvent(platform::Event(popups::permisson::DocumentPermissionForm::TRY_AGAIN));
    EXPECT_EQ(top(), dialog) << "still not readable";
    std::filesystem::remove(home.library() + "/Drills");
    dialog->dispatchEvent(platform::Event(popups::permisson::DocumentPermissionForm::TRY_AGAIN));
    EXPECT_NE(top(), dialog);
    ASSERT_TRUE(reachEditor());
    EXPECT_TRUE(std::filesystem::is_directory(home.library() + "/Drills"));
}

// A failing construction step shows the error over the window and keeps it in "log.txt".
TEST_F(StartUpTest, ConstructionErrorIsShownAndLogged) {
    const testsupport::ScopedHook fault(Main::constructionFault,
                                        [] { throw std::runtime_error("step failed on purpose"); });
    start();
    EXPECT_FALSE(main->get_currentScene()) << "the steps after the failure did not run";
    ASSERT_GE(main->numChildren(), 1);
    const auto text = std::dynamic_pointer_cast<platform::TextField>(main->getChildAt(main->numChildren() - 1));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text().rfind("An unexpected error occurred.", 0), 0u);
    EXPECT_NE(text->text().find("step failed on purpose"), std::string::npos);
    const std::string log = readLibraryFile("log.txt");
    EXPECT_NE(log.find("step failed on purpose"), std::string::npos);
    EXPECT_TRUE(log.ends_with("\n\n"));
}

TEST_F(StartUpTest, ConstructionErrorThatCannotBeLoggedSaysSo) {
    std::filesystem::create_directories(home.library() + "/log.txt"); // a folder where the log should go
    const testsupport::ScopedHook fault(Main::constructionFault,
                                        [] { throw std::runtime_error("step failed on purpose"); });
    start();
    const auto last = std::dynamic_pointer_cast<platform::TextField>(main->getChildAt(main->numChildren() - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text().rfind("Cant save log file:\n", 0), 0u);
}

// A first start without "store.json": the English catalogue, nobody signed in and the onboarding over
// the editor. Next keeps the language, Accept keeps the acceptance and puts up a new editor; the old one lets go of
// everything and is freed. The new editor's Save As reaches the save dialog with the preloaded drills store.
TEST_F(StartUpTest, AFirstStartAcceptedReplacesTheEditorForGood) {
    storeSettings(platform::Json::object()); // nothing left from an earlier start in this process
    store::Store::get_instance()->loadFromFile();
    std::filesystem::remove(home.library() + "/store.json");
    std::vector<Editor::Store> saveDialogStores;
    const testsupport::ScopedHook saveDialog(
        Editor::Services::saveDialog, [&](Editor::Store store, Editor::Services::SaveAction, Editor::Services::Hide hide) {
            hide();
            saveDialogStores.push_back(store);
            return std::shared_ptr<popups::Popup>();
        });
    start();
    ASSERT_TRUE(reachEditor());
    EXPECT_EQ(language::LanguageManager::getInstance()->get_currentLanguageCode(), "EN");
    EXPECT_FALSE(api::API::get_loggedIn());
    const auto onboarding = std::dynamic_pointer_cast<popups::onboarding::OnboardingPopup>(top());
    ASSERT_TRUE(onboarding);
    std::weak_ptr<Editor> first = editor();
    onboarding->get_nextButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    EXPECT_EQ(store::Store::get_instance()->get("language"), "EN");
    onboarding->get_acceptButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    EXPECT_EQ(store::Store::get_instance()->get("onboarding"), true);
    EXPECT_NE(readLibraryFile("store.json").find("\"onboarding\""), std::string::npos);
    const auto second = editor();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.lock());
    for (int i = 0; i < 10; ++i) app->runFrames(1);
    EXPECT_TRUE(first.expired()) << "nothing holds the replaced editor";
    auto* popups = managers::PopupManager::get_instance();
    while (!popups->get_popupStack().empty()) popups->closePopup(); // the access choices, when registered
    MenuButtonEvent saveAs(MenuButtonEvent::CLICK, "save_as");
    second->get_header()->dispatchEvent(saveAs);
    for (int i = 0; i < 400 && saveDialogStores.empty(); ++i) {
        app->runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(saveDialogStores.size(), 1u);
    EXPECT_TRUE(saveDialogStores[0]);
}

} // namespace

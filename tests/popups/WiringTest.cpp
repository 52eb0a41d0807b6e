/*
 * Connects the application's real services and checks that a request made on one side arrives as
 * the right dialog, toast or notice on the other. Requests come from worker threads, from the
 * language manager, from a sign-out and from screen ids given to the factory. Tests with a worker
 * join it first and then run the application, because the display side catches up only on the
 * test's own thread. The connections are static, so the fixture makes them before each test and
 * clears them after it.
 */
#include "ApplicationMain.h"
#include "RightPanel.h"
#include "api/CustomImages.h"

#include "PopupStage.h"
#include "api/API.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/ScreenFactory.h"
#include "notifications/NoticeBoard.h"
#include "popups/account/LoginPopup.h"
#include "popups/alerts/Alert.h"
#include "popups/Popup.h"
#include "popups/help/Help.h"
#include "popups/settings/Settings.h"
#include "popups/export/exportjpeg/ExportJPEGContainer.h"
#include "popups/export/exportjpeg/ExportJPEGPopup.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/ExportPDFContainer.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFPopup.h"
#include "store/Store.h"
#include "utils/Error.h"
#include "sync/FileSystem.h"

#include <chrono>
#include <thread>

using language::LanguageManager;

namespace {

// The application's own connections: what the services ask of the dialogs and the toasts.
struct WiringTest : popuptest::PopupStage {
    // The stage is the base class, so it is complete before the services are connected to it.
    WiringTest() { ApplicationMain::connectServices(); }
    // These hooks are static and would outlast the test. A derived destructor runs before that of
    // its base, so they are cleared while the stage still stands.
    ~WiringTest() override {
        RightPanel::LogoSource::add = nullptr;
        RightPanel::LogoSource::remove = nullptr;
        utils::CustomImages::reset();
        api::API::setServices({});
        utils::Error::setToasts(nullptr);
        utils::FileSystem::setNoticeHandler(nullptr);
        Main::setTokenRefreshClient(nullptr);
        LanguageManager::resetForTests();
        constants::Typography::LANG = "_";
    }
};

TEST_F(WiringTest, ACloudErrorRaisedOnAWorkerBecomesAnAlertToast) {
    std::thread worker([] { utils::Error::addAlert("Cloud Error", "Offline"); });
    // Joining first means the error has been raised before the frames run, which leaves no race
    // over whether the toast is there.
    worker.join();
    frames(2);
    const auto board = notifications::NoticeBoard::installed();
    ASSERT_NE(board, nullptr) << "the application installs the display side";
    ASSERT_EQ(board->toasts().size(), 1u);
}

TEST_F(WiringTest, AStoreNoticeRaisedOnAWorkerShowsInTheTopDialogsNoticeRow) {
    // The dialog is created with a notice row, which is where the text is looked for below.
    const auto popup = popups::Popup::create(600, 400, {.title = "Open", .hasNotification = true});
    popups().showPopup(popup);
    frames(1);
    std::thread worker([] { utils::FileSystem::notice("Cloud: Syncing"); });
    worker.join();
    app->advance(100);
    EXPECT_EQ(popup->get_notification()->get_caption(), "Cloud: Syncing");
    // A count of zero shows that the notice went to the dialog and was not written to the trace as
    // well.
    EXPECT_EQ(traced("[Notifications] Cloud: Syncing"), 0u);
}

TEST_F(WiringTest, ALanguageNotOnOfferAsksThroughAnAlertWhoseButtonFallsBack) {
    LanguageManager::resetForTests();
    // The services are connected again after the reset, so the manager fetched below works with
    // its connections in place.
    ApplicationMain::connectServices();
    // English is the only language on offer, so the request for "JA" finds no match. The list must
    // be in the store before the manager is asked to load.
    store::Store::get_instance()->put(
        LanguageManager::LANGUAGES_KEY,
        platform::Json::array({{{"Id", "1"}, {"Code", "EN"}, {"Name", "English"},
                                {"Translations", platform::Json::array({{{"Key", "107"}, {"Value", "Hi"}}})}}}));
    auto manager = LanguageManager::getInstance();
    manager->loadFallback();
    manager->loadMessages("JA");
    const auto alert = std::dynamic_pointer_cast<popups::alerts::Alert>(popups().currentPopup());
    ASSERT_NE(alert, nullptr);
    // While the alert waits, no language is current: neither the one asked for nor the fallback.
    // The key press then answers the alert, and "EN" is taken.
    EXPECT_FALSE(manager->get_currentLanguageCode());
    key(13);
    EXPECT_EQ(popups().currentPopup(), nullptr);
    EXPECT_EQ(manager->get_currentLanguageCode(), "EN");
    // The store is a singleton, so the list would otherwise be there for later tests.
    store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
}

TEST_F(WiringTest, TheSettingsIdMakesTheSettingsWindow) {
    const auto made = managers::ScreenFactory::make(managers::ScreenFactory::SETTINGS_POPUP);
    // The factory returns a general type, so the cast is what proves which window was made.
    EXPECT_TRUE(std::dynamic_pointer_cast<popups::settings::Settings>(made));
    EXPECT_EQ(traced("No screen registered"), 0u);
}

TEST_F(WiringTest, TheHelpIdMakesTheHelpWindow) {
    // Nothing listens there: the window's request ends at once.
    api::API::set_API_URL("https://127.0.0.1:9/api/");
    const auto help = std::dynamic_pointer_cast<popups::help::Help>(managers::ScreenFactory::make(managers::ScreenFactory::HELP_POPUP));
    ASSERT_TRUE(help);
    EXPECT_EQ(traced("No screen registered"), 0u);
    // The request takes real time while the application moves only when advanced, so the loop does
    // both: it advances by 20 and then sleeps 5 milliseconds. The limit of 30 seconds keeps a
    // window that never fills from hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!help->get_mainContent() && std::chrono::steady_clock::now() < until) {
        app->advance(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The window must get its content even though the request cannot succeed.
    EXPECT_TRUE(help->get_mainContent());
    // The address and the offline flag are static, so both are put back for the tests that follow.
    api::API::set_offline(false);
    api::API::set_API_URL(api::API::DEFAULT_API_URL);
}

TEST_F(WiringTest, SigningOutToTheLoginClosesTheTopDialog) {
    const auto lower = popups::Popup::create(400, 300), upper = popups::Popup::create(300, 200);
    popups().showPopup(lower);
    popups().showPopup(upper);
    api::API::logoutToLoginPopup();
    frames(3);
    // The top one goes and the sign-in takes its place, with no address filled in.
    ASSERT_EQ(popups().get_popupStack().size(), 2u);
    EXPECT_EQ(popups().get_popupStack()[0]->getPopup(), lower);
    const auto login = std::dynamic_pointer_cast<popups::account::LoginPopup>(popups().currentPopup());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->form()->get_email(), "");
}

// The editor's export menu asks for the JPEG export without a path, the file dialogs with a drill's path.
TEST_F(WiringTest, TheJpegExportIsMadeForTheOpenDrillOrADrillFile) {
    using popups::export_::exportjpeg::ExportJPEGPopup;
    const auto id = managers::ScreenFactory::EXPORT_JPEG_POPUP;
    // An empty argument must give an empty path. The other path is wrapped in std::string on
    // purpose, since std::any would store a bare literal as a const char pointer.
    for (const auto& [args, path] : std::vector<std::pair<std::any, std::string>>{{std::any(), ""},
                                                                                  {std::any(std::string("A/Rondo.drl")), "A/Rondo.drl"}}) {
        const auto popup = std::dynamic_pointer_cast<ExportJPEGPopup>(managers::ScreenFactory::make(id, args));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->container()->path(), path);
    }
    EXPECT_EQ(traced("No screen registered"), 0u);
    // The registration is static and the fixture's destructor does not undo it, so the test does.
    managers::ScreenFactory::unregisterMaker(id);
}

// The PDF export likewise, and the login-required alert that the planner and the notes ask for by id.
TEST_F(WiringTest, ThePdfExportAndItsAlertAreMadeByTheFactory) {
    using popups::export_::exportpdf::ExportPDFPopup;
    const auto id = managers::ScreenFactory::EXPORT_PDF_POPUP;
    for (const auto& [args, path] : std::vector<std::pair<std::any, std::string>>{{std::any(), ""},
                                                                                  {std::any(std::string("A/Rondo.drl")), "A/Rondo.drl"}}) {
        const auto popup = std::dynamic_pointer_cast<ExportPDFPopup>(managers::ScreenFactory::make(id, args));
        ASSERT_NE(popup, nullptr);
        // The path is read from the container's data source here, whereas the JPEG container gives
        // it directly.
        EXPECT_EQ(popup->container()->drillDataSource()->path(), path);
    }
    // The alert is made from its id alone, without an argument.
    const auto alert = managers::ScreenFactory::make(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT);
    EXPECT_NE(std::dynamic_pointer_cast<popups::export_::exportpdf::ExportPDFNotOnlineAlert>(alert), nullptr);
    EXPECT_EQ(traced("No screen registered"), 0u);
    managers::ScreenFactory::unregisterMaker(id);
    managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT);
}

} // namespace

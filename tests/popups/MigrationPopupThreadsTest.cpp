/*
 * Runs the journal conversion behind its dialog against a fake web service and checks what the
 * user sees on success, on a failed request and when the program exits midway. Tests put
 * first-version journals into a temporary home, show the dialog and pump the application, because
 * the run's messages and its end reach the dialog only through that. Faults set on the service
 * steer a run into the failure or the delay a test needs. Conversion state and faults outlive a
 * single test, so they are reset around each one.
 */
#include "popups/clouddatabasemigration/MigrationPopUp.h"

#include "Main.h"
#include "api/API.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "popups/alerts/Alert.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "support/ApiFixture.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
#include "journal/CloudDatabase.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

using popups::clouddatabasemigration::Migration;
using popups::clouddatabasemigration::MigrationPopUp;
namespace fs = std::filesystem;

namespace {

// Collects the captions depth first and ends each with a bar, so two labels "Error" and "Close"
// give "Error|Close|" and a search cannot match across two labels by accident. Label and container
// are tested separately, since an object may be both.
std::string captionsIn(const platform::DisplayObject& root) {
    std::string text;
    if (const auto* label = dynamic_cast<const common::ui::Label*>(&root)) text += label->get_caption() + "|";
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
        for (const auto& child : container->children()) text += captionsIn(*child);
    return text;
}

const std::string USER = "dialog@example.com";
const std::string PASSWORD = "Dia-log3-pass";

// The conversion dialog over the application object, against the fake web service.
class MigrationPopupThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        home_ = std::make_unique<testsupport::TempHome>();
        testsupport::useBuildFonts();
        // The hook gets both the getter and the setter of the asset root and is kept as a member,
        // so that its reset in TearDown comes after the application has gone.
        root_.emplace(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                            VELLORA_BUILD_DIR));
        Migration::resetForTests();
        fake().addAccount(USER, PASSWORD);
        fake().control("POST", "/clock", {{"now", 1700000000.0}});
        app_ = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        main_ = Main::create();
        app_->stage().addChild(main_);
        pump();
        bool done = false;
        // The login answers later through the callback. A refused login leaves done false, so it
        // shows up as a failed wait here and not as an odd error in a test.
        api::API::login(USER, PASSWORD, [&](bool ok, const auto&) { done = ok; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    void TearDown() override {
        // Popups are closed while the application still exists. The rest goes in the reverse order
        // of SetUp: main object, application, asset root and finally the home folder.
        auto* popups = managers::PopupManager::get_instance();
        while (popups->currentPopup()) popups->closePopup();
        fake().control("DELETE", "/faults");
        Migration::resetForTests();
        main_.reset();
        app_.reset();
        root_.reset();
        home_.reset();
        ApiFixture::TearDown();
    }
    static managers::PopupManager& popups() { return *managers::PopupManager::get_instance(); }
    std::string journalFile(const std::string& root) const { return Migration::getCloudDatabaseFilePath(root); }
    // Overwriting is needed because the failure test puts the journals in place a second time,
    // over those of its first round.
    void putFirstVersion(const std::string& root) {
        fs::copy_file(std::string(VELLORA_BUILD_DIR) + "/tests/fixtures/journal-v1.db", journalFile(root),
                      fs::copy_options::overwrite_existing);
    }
    // Shows the dialog and follows its captions until it has gone.
    std::vector<std::string> showAndFollow() {
        // A caption is added only when it differs from the last one, so repeats collapse, and a
        // message replaced between two looks is missed. The wait also ends when an alert takes the
        // dialog's place on top; the shared pointer keeps the dialog readable until then.
        Migration::show();
        const auto popup = std::dynamic_pointer_cast<MigrationPopUp>(popups().currentPopup());
        EXPECT_NE(popup, nullptr);
        std::vector<std::string> captions{popup->get_message()};
        EXPECT_TRUE(pumpUntil([&] {
            if (captions.back() != popup->get_message()) captions.push_back(popup->get_message());
            return popups().currentPopup() != popup;
        }));
        return captions;
    }

private:
    std::unique_ptr<testsupport::TempHome> home_;
    std::optional<testsupport::ScopedHook> root_;
    std::shared_ptr<platform::Application> app_;
    std::shared_ptr<Main> main_;
};

TEST_F(MigrationPopupThreads, ProgressFollowsTheRunAndSuccessClosesTheDialog) {
    putFirstVersion("Drills");
    putFirstVersion("Sessions");
    ASSERT_TRUE(Migration::isRequired());
    const auto captions = showAndFollow();
    EXPECT_EQ(captions.front(), language::LanguageManager::t("Check if Update is required", "20017"));
    // One caption would be just the starting text, so two are the least that prove progress. More
    // cannot be demanded, as quick messages may be skipped.
    EXPECT_GE(captions.size(), 2u) << "the run's messages reach the dialog";
    EXPECT_EQ(popups().currentPopup(), nullptr) << "no message after a success";
    EXPECT_FALSE(Migration::isRequired());
}

TEST_F(MigrationPopupThreads, AFailureRollsBackAndNamesTheJournalAndTheProgramGoesOn) {
    for (const std::string root : {"Drills", "Sessions"}) {
        SCOPED_TRACE(root);
        // The fault of the round before would otherwise still answer, and the Sessions round would
        // already fail at Drills.
        Migration::resetForTests();
        fake().control("DELETE", "/faults");
        putFirstVersion("Drills");
        putFirstVersion("Sessions");
        // The failing request picks the journal: the fs path stops the run at Drills, the session
        // path at Sessions, when Drills has already been converted.
        fake().addFault({{"action", "reply"},
                         {"path", root == "Drills" ? "fs/GetAllAfterTime" : "session/GetAllAfterTime"},
                         {"status", 500},
                         {"body", "{}"}});
        showAndFollow();
        const auto alert = std::dynamic_pointer_cast<popups::alerts::Alert>(popups().currentPopup());
        ASSERT_NE(alert, nullptr);
        const auto shown = captionsIn(*alert);
        EXPECT_NE(shown.find(journalFile(root)), std::string::npos) << shown;
        EXPECT_NE(shown.find("An error occurred: An API error occurred while fetching"), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(journalFile(root) + ".v1.db")) << "put back";
        EXPECT_FALSE(fs::exists(journalFile("Drills") + ".v1.db")) << "the drills root converted first is put back too";
        // Close only closes: no exit, and the journal stays in its first layout, opened read-only.
        alert->getFooterButtonFromAction(popups::alerts::Alert::CLOSE_ACTION)
            ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
        pump();
        EXPECT_EQ(popups().currentPopup(), nullptr);
        const auto journal = utils::CloudDatabase::getInstance(root);
        EXPECT_TRUE(journal->isReadOnly());
        // Closed so that the next round can replace the file and start with a fresh journal.
        journal->close();
    }
}

TEST_F(MigrationPopupThreads, AnExitDuringTheRunShowsNothing) {
    putFirstVersion("Drills");
    // The delay keeps the request open for 300 ms, which leaves time to shut down in the middle of
    // the run.
    fake().addFault({{"action", "delay"}, {"path", "fs/GetAllAfterTime"}, {"ms", 300}});
    Migration::show();
    const auto popup = popups().currentPopup();
    // Waits until the service has seen the request, so the run is certainly under way. It sleeps
    // instead of pumping, so the dialog handles nothing from the run before the shutdown.
    while (fake().requests().dump().find("fs/GetAllAfterTime") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Migration::shutdown();
    // Gives anything still queued by the run a chance to arrive; the dialog must remain the only
    // popup.
    pump(20);
    EXPECT_EQ(popups().currentPopup(), popup) << "no alert, no close while the application exits";
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
}

} // namespace

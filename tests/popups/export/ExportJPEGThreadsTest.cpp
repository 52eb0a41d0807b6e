#include "StandInEditor.h"

#include "Main.h"
#include "api/API.h"
#include "common/ui/Shell.h"
#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/DialogBackend.h"
#include "platform/Stage.h"
#include "platform/Xml.h"
#include "popups/export/exportjpeg/ExportJPEGContainer.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "popups/export/exportjpeg/ExportJPEGPagePreview.h"
#include "popups/export/exportjpeg/ExportJPEGPopup.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "support/ApiFixture.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
#include "utils/FakeJournal.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>

using popups::export_::exportjpeg::ExportJPEGContainer;
using popups::export_::exportjpeg::ExportJPEGPopup;
using Step = ExportJPEGContainer::InitStep;

namespace {

const std::string USER = "export@example.com";
const std::string PASSWORD = "Exp0rt-jpeg-pass";

// The export of a ready-made drill, fetched from the fake web service by the real drills store.
class ExportJPEGThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        home_ = std::make_unique<testsupport::TempHome>();
        testsupport::useBuildFonts();
        root_.emplace(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                            VELLORA_BUILD_DIR));
        platform::ScriptedDialogs::reset();
        fake().addAccount(USER, PASSWORD);
        // The service gets the content of full-b.drl while the editor below is given full-a.drl,
        // so the fetched drill and the open one differ.
        const nlohmann::json drill = {{"Name", "Rondo.drl"}, {"Type", 1}, {"IsDownloaded", true},
                                      {"Xml", drill_test::fixture("full-b.drl")}};
        // The tests build their path from these names: folder "Passing Pack" and drill "Rondo.drl"
        // become ":Passing Pack/Rondo.drl".
        fake().control("POST", "/readymade",
                       nlohmann::json::array({{{"Name", "Passing Pack"}, {"Id", 4201}, {"FolderType", 1},
                                               {"Data", nlohmann::json::array({drill})}}}));
        app_ = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        main_ = Main::create();
        app_->stage().addChild(main_);
        // The callback stores the login's result, so a refused login leaves this false and the
        // wait below fails. A fatal failure here skips the test body, but TearDown still runs.
        bool done = false;
        api::API::login(USER, PASSWORD, [&](bool ok, const auto&) { done = ok; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        // The blocking read runs on a worker, and get() holds this thread until it has returned,
        // so the account is in the settings before the store is made.
        settings->put("profile.cache.userAccount",
                      std::async(std::launch::async, [] { return api::API::account.userInfo.getBlocked(); }).get()->result);

        const std::string base = home_->library() + "/Drills";
        std::filesystem::create_directories(base);
        journal_ = std::make_shared<store_test::FakeJournal>(base);
        // Whatever names the provider is asked for, it hands out this one journal. It captures the
        // fixture, so the hook has to end before the fixture does.
        journalProvider_.emplace(testsupport::ScopedHook::viaSetter(
            &utils::StoreJournal::setProvider, [this](const std::string&, const std::string&) { return journal_; }));
        store_ = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl");
        // init() comes before the listing, and both run on a worker. The get() at the end waits
        // for them and rethrows here anything they threw, so the store is ready when the hook
        // below publishes it.
        std::async(std::launch::async, [this] {
            store_->init();
            auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
            root->cloudId = store_->get_cloudParentFolderId();
            store_->listCloudFolderBlocked(root, [](const auto&, const auto&) {}); // registers the ready-made folders
        }).get();
        stores_.emplace(testsupport::ScopedHook::viaSetter(
            &popups::sessionPlanner::SessionStores::set,
            popups::sessionPlanner::SessionStores{[this] { return store_; }, nullptr}));
        objects_.emplace(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                            std::make_shared<editor::pitch::StandardPitchObjects>()));
        editor_ = std::make_shared<export_test::StandInEditor>();
        const auto open = drill::DrillData::loadXml(platform::parseXml(drill_test::fixture("full-a.drl")), "Open");
        editor_->canvas->resize(789, 592);
        main_->sceneLayer->addChild(editor_->canvas);
        editor_->canvas->setDrillDataX(*open);
        popups::EditorAccess::registerEditor(editor_);
    }
    void TearDown() override {
        // The loop ends only when no popup is current, so stacked popups are closed one after
        // another. The frames pumped afterwards let closing finish before the editor goes.
        auto* popups = managers::PopupManager::get_instance();
        while (popups->currentPopup()) popups->closePopup();
        pump(3);
        popups::EditorAccess::registerEditor({});
        // The editor is still null when SetUp stopped early, for instance at a failed login.
        if (editor_) editor_->canvas->cleanup();
        // Hooks and objects go roughly in reverse order of their making: the store before its
        // journal provider, the main view before the application, and the temporary home last
        // because the store's folder lies inside it.
        objects_.reset();
        stores_.reset();
        store_.reset();
        journalProvider_.reset();
        platform::ScriptedDialogs::reset();
        main_.reset();
        app_.reset();
        root_.reset();
        home_.reset();
        ApiFixture::TearDown();
    }
    std::shared_ptr<ExportJPEGPopup> open(const std::string& path) {
        auto popup = ExportJPEGPopup::create(path);
        managers::PopupManager::get_instance()->showPopup(popup);
        return popup;
    }
    // Takes a point in the object's own coordinates and turns it into a stage point for the input.
    // Running until idle lets the click's handlers finish before the caller checks anything.
    void click(const platform::DisplayObject& object, double x, double y) {
        const auto p = object.localToGlobal({x, y});
        app_->input().click(p.x, p.y);
        app_->runUntilIdle();
    }

    std::unique_ptr<testsupport::TempHome> home_;
    // They are optional because each hook is set midway through SetUp and must be ended at a
    // chosen point in TearDown, not whenever the fixture is destroyed.
    std::optional<testsupport::ScopedHook> root_, journalProvider_, stores_, objects_;
    std::shared_ptr<platform::Application> app_;
    std::shared_ptr<Main> main_;
    std::shared_ptr<store_test::FakeJournal> journal_;
    std::shared_ptr<utils::StandardFileSystem> store_;
    std::shared_ptr<export_test::StandInEditor> editor_;
};

// The document comes frames later; the build waits for it and the image is the fetched drill's.
TEST_F(ExportJPEGThreads, AReadyMadeDrillIsExportedOnceFetched) {
    const auto popup = open(":Passing Pack/Rondo.drl");
    const auto c = popup->container();
    int framesInLoad = 0;
    ASSERT_TRUE(pumpUntil([&] {
        // Adds one for each poll that finds the container still loading. A count above 1 shows
        // that the load outlasted a single poll.
        framesInLoad += c->initStep() == Step::LOAD;
        return c->initStep() == Step::ENDED;
    }));
    EXPECT_GT(framesInLoad, 1) << "answered in a later frame";
    EXPECT_NE(c->offscreenCanvas(), nullptr);
    EXPECT_EQ(managers::PopupManager::get_instance()->currentPopup(), popup);
    EXPECT_EQ(editor_->canvas->bitmapData(), nullptr) << "the open drill is not what is exported";
    click(*c->options()->lowRes, 5, 20);
    click(*c->options()->saveButton, 10, 10);
    // This has to be an ASSERT, since the next line reads the first request and would index an
    // empty list otherwise.
    ASSERT_EQ(platform::ScriptedDialogs::requests().size(), 1u);
    EXPECT_EQ(platform::ScriptedDialogs::requests()[0].suggestedName, "untitled.jpg");
}

// A fetch the service refuses ends the export: the dialog goes and nothing is exported.
TEST_F(ExportJPEGThreads, AFailedFetchClosesTheExport) {
    // The folder exists on the service but holds no drill of this name, so the fetch itself is
    // what fails.
    const auto popup = open(":Passing Pack/Missing.drl");
    const auto c = popup->container();
    // ENDED is reached on failure as well as on success, so the step alone doesn't tell them
    // apart; the missing preview and the closed popup do.
    ASSERT_TRUE(pumpUntil([&] { return c->initStep() == Step::ENDED; }));
    pump(3);
    EXPECT_NE(managers::PopupManager::get_instance()->currentPopup(), popup);
    EXPECT_EQ(c->preview(), nullptr);
    EXPECT_TRUE(platform::ScriptedDialogs::requests().empty());
    EXPECT_EQ(editor_->canvas->bitmapData(), nullptr);
}

} // namespace

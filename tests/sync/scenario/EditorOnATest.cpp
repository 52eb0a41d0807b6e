// The editor on device A over A's own drills store and engine: what the engine and the file lists do to the open
// drill's file and folders reaches the pitch, and a save never puts the coach's text over one it has not seen.
#include "sync/scenario/Harness.h"

#include "Editor.h"
#include "Main.h"
#include "drill/DrillData.h"
#include "drill/PreviewWriter.h"
#include "drill/Printer.h"
#include "documentstore/FileSystemDrillStore.h"
#include "editor/bars/BarsStage.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/header/DocumentName.h"
#include "editor/header/Header.h"
#include "editor/header/topmenu/TopMenu.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "journal/CloudDatabase.h"
#include "managers/PopupManager.h"
#include "notifications/Notifications.h"
#include "popups/Popup.h"
#include "store/Store.h"
#include "support/ScopedHook.h"
#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using scenario::documentText;
using scenario::Harness;
using scenario::Tree;

namespace {

struct Scene : bars_test::BarsStage {
    void TestBody() override {}
};

// The notices the coach is shown.
struct Notices : notifications::NotificationSink {
    std::vector<std::string> infos;
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        infos.push_back("alert: " + caption + ": " + message);
    }
    void addInfo(const std::string& caption, const std::string& message) override {
        infos.push_back(caption + ": " + message);
    }
};

class EditorOnA : public Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(library() + "/Cache");
        scene_.emplace();
        hooks_.push_back(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                            std::make_shared<editor::pitch::StandardPitchObjects>()));
        hooks_.push_back(testsupport::ScopedHook::viaSetter(
            &drill::DrillData::setDrillsStore,
            std::make_shared<drill::FileSystemDrillStore>([] { return utils::FileSystem::getDrillsFileSystem(); })));
        hooks_.push_back(testsupport::ScopedHook::viaSetter(&drill::DrillData::setCacheFolder, library() + "/Cache"));
        hooks_.emplace_back(Editor::Services::saveDialog, [](Editor::Store, Editor::Services::SaveAction,
                                                             Editor::Services::Hide hide) {
            hide();
            return std::shared_ptr<popups::Popup>();
        });
        hooks_.emplace_back(Editor::Services::exit, [](int) {});
        hooks_.emplace_back(Editor::Services::shutdownStores, [] {});
        store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
        drill::DrillData::blank();
        main_ = Main::create();
        main_->removeEventListener(platform::Event::ADDED_TO_STAGE,
                                   platform::listener(main_.get(), &Main::onAddedToStage));
        scene_->stage.addChildAt(main_, 0);
        editor_ = Editor::create();
        scene_->show(editor_);
        editor_->resize(Scene::kSceneWidth, Scene::kSceneHeight);
        // After the scene, which puts up the display's own.
        hooks_.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink,
                                                            std::static_pointer_cast<notifications::NotificationSink>(
                                                                notices_)));
        frames(30);
    }
    void TearDown() override {
        if (editor_) {
            Editor::finishSaveRest();
            editor_->dispose();
        }
        drill::PreviewWriter::waitIdle();
        auto* popups = managers::PopupManager::get_instance();
        while (popups && !popups->get_popupStack().empty()) popups->closePopup();
        editor_.reset();
        main_.reset();
        hooks_.clear();
        scene_.reset();
        Harness::TearDown();
    }

    // Frames of the application: the journal's change events, posted work, the editor's own frames.
    void frames(int count = 5) {
        for (int i = 0; i < count; ++i) {
            pump(1);
            // A journal made before this test's application has no frame of its own on it.
            utils::CloudDatabase::getInstance("Drills")->enterFrameHandler();
            scene_->app->runFrames(1);
        }
    }
    void open(const std::string& path) {
        ASSERT_TRUE(editor_->open(utils::FileSystem::getDrillsFileSystem(), path));
        frames(6);
        ASSERT_EQ(editor_->get_itemPath().value_or(""), path);
        ASSERT_FALSE(editor_->hasUnsavedChanges());
    }
    void add(const std::string& type) {
        auto record = std::make_shared<editor::editor::data::ObjectData>();
        record->type = type;
        editor_->whichPitchObject(record);
        frames(2);
    }
    std::size_t shown() const { return editor_->get_pitchArea()->pitchObjects().size(); }
    bool saveEnabled() const { return !editor_->get_header()->topMenu()->saveButton()->get_disabled(); }
    std::string headerName() const { return editor_->get_header()->documentName()->get_caption(); }
    // A drill text with `cones` cones, as the editor writes one.
    std::string drillWithCones(int cones) {
        auto scratch = drill::DrillData::create();
        editor_->newDocument();
        for (int i = 0; i < cones; ++i) add("cone");
        editor_->populateDrillData(*scratch);
        return drill::Printer::print(scratch->serialize());
    }
    void save() {
        ASSERT_TRUE(editor_->save());
        Editor::finishSaveRest();
        frames(2);
    }
    bool onDisk(const std::string& libraryPath) const {
        return std::filesystem::exists(library() + "/" + libraryPath);
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::size_t conesIn(const std::string& text) {
        std::size_t n = 0;
        for (auto at = text.find("type=\"cone\""); at != std::string::npos; at = text.find("type=\"cone\"", at + 1)) ++n;
        return n;
    }

    std::optional<Scene> scene_;
    std::vector<testsupport::ScopedHook> hooks_;
    std::shared_ptr<Notices> notices_ = std::make_shared<Notices>();
    std::shared_ptr<Main> main_;
    std::shared_ptr<Editor> editor_;
};

// The other device edits the open drill: without unsaved changes the pitch shows its text at once; with them, the
// coach's save keeps both texts, the other's at the drill's path and the coach's as a copy beside it, with a notice.
TEST_F(EditorOnA, ANewerTextOfTheOpenDrillIsShownOrKeptBesideTheCoachsChanges) {
    const std::string twoCones = drillWithCones(2), threeCones = drillWithCones(3);
    editor_->newDocument();
    ASSERT_TRUE(saveA("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 1)));
    settle();
    open("Warm-ups/Rondo.drl");
    EXPECT_EQ(shown(), 0u);

    editB("Drills/Warm-ups/Rondo.drl", twoCones);
    settle();
    frames();
    EXPECT_EQ(shown(), 2u) << "the download is on the pitch";
    EXPECT_FALSE(editor_->hasUnsavedChanges());
    EXPECT_FALSE(saveEnabled());

    add("disc");
    editB("Drills/Warm-ups/Rondo.drl", threeCones);
    settle();
    frames();
    EXPECT_EQ(shown(), 3u) << "the coach's unsaved changes stay on the pitch";
    EXPECT_TRUE(editor_->hasUnsavedChanges());
    notices_->infos.clear();
    save();
    EXPECT_EQ(conesIn(readFile(library() + "/Drills/Warm-ups/Rondo.drl")), 3u) << "the other device's text stays";
    EXPECT_EQ(editor_->get_itemPath().value_or(""), "Warm-ups/Rondo (my changes).drl");
    EXPECT_EQ(headerName(), "Rondo (my changes)");
    const std::string kept = readFile(library() + "/Drills/Warm-ups/Rondo (my changes).drl");
    EXPECT_EQ(conesIn(kept), 2u);
    EXPECT_NE(kept.find("type=\"disc\""), std::string::npos) << "the coach's text is the copy";
    ASSERT_EQ(notices_->infos.size(), 1u);
    EXPECT_EQ(notices_->infos[0], "Changed elsewhere: \"Rondo\" was changed on another device while you edited it. Both "
                                  "are kept: your changes are saved as \"Rondo (my changes)\".");
    EXPECT_FALSE(editor_->hasUnsavedChanges());

    settle();
    const Tree cloud = cloudTree();
    ASSERT_TRUE(cloud.contains("Drills/Warm-ups/Rondo (my changes).drl")) << scenario::describe(cloud);
    EXPECT_EQ(conesIn(cloud.at("Drills/Warm-ups/Rondo.drl").bytes), 3u);
    expectConverged();
}

// A rename or move of the open drill or of its folder, made here through the store as the file lists make it or by
// the engine for the other device: the editor follows it, shows a new name, and saves where the drill now is; the
// old folder never comes back.
struct Move {
    const char* name;
    std::function<void(Harness&)> make;
    const char* path;    // the open drill's path afterwards
    const char* header;  // the name the header shows
    const char* gone;    // a folder that must not come back ("" for none)
};
void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class EditorFollows : public EditorOnA, public ::testing::WithParamInterface<Move> {};

TEST_P(EditorFollows, TheOpenDrillSavesWhereItNowIs) {
    ASSERT_TRUE(saveA("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 1)));
    ASSERT_TRUE(createFolderA("Drills/Cones"));
    settle();
    open("Warm-ups/Rondo.drl");
    add("cone");
    GetParam().make(*this);
    frames();
    EXPECT_EQ(editor_->get_itemPath().value_or(""), GetParam().path);
    EXPECT_EQ(headerName(), GetParam().header);
    EXPECT_TRUE(editor_->hasUnsavedChanges());
    save();
    EXPECT_EQ(conesIn(readFile(library() + "/Drills/" + GetParam().path)), 1u);
    if (*GetParam().gone) EXPECT_FALSE(onDisk(std::string("Drills/") + GetParam().gone)) << "the old folder came back";
    EXPECT_FALSE(onDisk("Drills/Warm-ups/Rondo.drl"));
    settle();
    const Tree cloud = cloudTree();
    std::size_t drills = 0;
    for (const auto& [path, item] : cloud) drills += !item.folder && path.starts_with("Drills/");
    EXPECT_EQ(drills, 1u) << "one drill, not a second copy\n" << scenario::describe(cloud);
    expectConverged();
}

INSTANTIATE_TEST_SUITE_P(
    EditorOnA, EditorFollows,
    ::testing::Values(
        Move{"FolderRenamedHere", [](Harness& h) { ASSERT_TRUE(h.renameA("Drills/Warm-ups", "Warm-ups 2")); },
             "Warm-ups 2/Rondo.drl", "Rondo", "Warm-ups"},
        Move{"FolderMovedHere", [](Harness& h) { ASSERT_TRUE(h.moveA("Drills/Warm-ups", "Drills/Cones")); },
             "Cones/Warm-ups/Rondo.drl", "Rondo", "Warm-ups"},
        Move{"DrillRenamedHere", [](Harness& h) { ASSERT_TRUE(h.renameA("Drills/Warm-ups/Rondo.drl", "Rondo 2.drl")); },
             "Warm-ups/Rondo 2.drl", "Rondo 2", ""},
        Move{"FolderRenamedThere",
             [](Harness& h) {
                 h.renameB("Drills/Warm-ups", "Warm-ups 2");
                 h.settle();
             },
             "Warm-ups 2/Rondo.drl", "Rondo", "Warm-ups"},
        Move{"DrillMovedThere",
             [](Harness& h) {
                 h.moveB("Drills/Warm-ups/Rondo.drl", "Drills/Cones");
                 h.settle();
             },
             "Cones/Rondo.drl", "Rondo", ""}),
    [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

} // namespace

/*
 * Drives the saved-sessions tab inside a planner popup with simulated clicks and keys, then checks
 * what comes out of it: the stored folder, the raised actions, the session shown, the planner's
 * model and the popup left on top. The fixture builds a small library, and open() puts a new
 * planner and tab on the stage. A test then selects a file, presses a footer button and moves time
 * on in loader ticks, because a load is spread over several of them. raised, shown, plannerModel
 * and the stored folder outlive open(), so a test that reopens has to reset what it compares.
 */
#include "../PopupStage.h"
#include "SessionLibrary.h"
#include "common/Translations.h"
#include "common/ui/Box.h"
#include "common/ui/Shell.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "constants/KeyboardCodes.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "popups/Popup.h"
#include "popups/fileDialog/FileDialogExportDrop.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionLoader.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/alerts/PleaseSelectSessionFile.h"
#include "store/Store.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using popups::sessionPlanner::SavedSessions;
using popups::sessionPlanner::SessionLoader;
using popups::sessionPlanner::SessionModel;
namespace fl = common::ui::components::fileList;

// A stand-in for the planner: tab "sessions" with its six footer buttons and a second tab, the saved-sessions tab
// in the first one; records the actions the tab raises and the sessions shown in the right panel.
struct SavedSessionsTest : popuptest::PopupStage {
    // Declared before the tab and so destroyed after it, which matters because the tab is created
    // over lib.sessions.
    session_test::SessionLibrary lib;
    std::shared_ptr<popups::Popup> planner;
    std::shared_ptr<SavedSessions> tab;
    // Shared by the tabs that open() creates one after another, so a name loaded in one case is
    // still there in the next unless it is put back.
    std::shared_ptr<SessionModel> plannerModel = SessionModel::create();
    std::vector<std::string> raised, shown;
    int ready = 0;
    std::vector<testsupport::ScopedHook> hooks;
    // Kept apart from hooks so that it can end on its own: the destructor resets it before closing
    // the popups, while the mask and asset hooks stay until afterwards.
    std::optional<testsupport::ScopedHook> shower;

    SavedSessionsTest() {
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                              VELLORA_BUILD_DIR));
        hooks.emplace_back(common::ui::Shell::showAsyncMask, [](bool, const std::optional<std::string>&) {});
        hooks.emplace_back(common::ui::Shell::hideAsyncMask, [] {});
        store::Store::get_instance()->remove(SavedSessions::LAST_FILE_PATH_KEY);
        store::Store::get_instance()->put("filelist.defaultViewType", "list");
        shower.emplace(testsupport::ScopedHook::viaSetter(
            &SavedSessions::setSessionShower, [this](const auto& model) { shown.push_back(model->name); }));
        // Differs from the "Loaded" that session() writes, so the name alone tells whether a load
        // has reached the planner's form.
        plannerModel->name = "Planner form";
        // Of the drills named below just a.drl exists, so x.ses is complete and gap.ses lacks
        // gone.drl. y.SES has the same content as x.ses; its upper-case extension is what makes
        // the tab refuse it.
        lib.putDrillWithPreview("a.drl");
        lib.putSession("A/x.ses", session({"a.drl"}));
        lib.putSession("A/y.SES", session({"a.drl"}));
        lib.putSession("gap.ses", session({"a.drl", "gone.drl"}));
        open();
    }
    ~SavedSessionsTest() override {
        // Lets a load that is still going run out, for example after a failed assertion. The
        // loader's state is static and not part of this fixture, so it could otherwise reach into
        // the next test. The cap of 200 ticks keeps a stuck load from hanging the run.
        for (int i = 0; i < 200 && SessionLoader::running(); ++i) app->advance(SessionLoader::TICK_MS);
        tick(2);
        shower.reset();
        while (popups().currentPopup()) popups().closePopup();
        frames(4);
        // Comes last so that the mask functions and the asset root stay replaced while the popups
        // close.
        hooks.clear();
    }
    // The session is called "Loaded" whatever its file is called. Paths go into the attribute
    // unescaped, so they must not contain quotes, ampersands or angle brackets.
    static std::string session(const std::vector<std::string>& drills) {
        std::string text = R"(<session name="Loaded" layout="2" version="2">)";
        for (const auto& d : drills) text += "<drill path=\"" + d + "\"/>";
        return text + R"(<notes><training date="1/Jan/2025"/></notes></session>)";
    }
    // Builds a new planner and tab over the same library and model. It closes nothing, so callers
    // must have the earlier planner closed, and it resets nothing but ready.
    void open() {
        using popups::PopupButtonDescriptor;
        // Without a key the one-argument lookup is used, so a null key is not passed on.
        const auto t = [](const char* text, const char* key = nullptr) {
            return key ? language::LanguageManager::t(text, key) : language::LanguageManager::t(text);
        };
        // press() finds a button by its action, so these action strings must match what the tests
        // press; the titles may change with the language.
        const std::vector<PopupButtonDescriptor> footer{
            {.title = t("New Folder", "71"), .action = "new_folder", .left = true},
            {.title = t("Open File Location"), .action = "open_file_location", .left = true},
            {.title = t("Save to PDF", "28"), .action = "save_to_pdf"}, {.title = t("Edit"), .action = "edit"},
            {.title = t("Cancel", "73"), .action = "cancel"}, {.title = t("Open", "176"), .action = "open"}};
        popups::Popup::Options options;
        options.tabs = std::vector<popups::PopupTabDescriptor>{
            {.id = "sessions", .title = "My Saved Sessions", .buttons = footer},
            {.id = "edit", .title = "Edit", .buttons = std::vector<PopupButtonDescriptor>{{.title = "Save", .action = "save"}}}};
        planner = popups::Popup::create(1000, 640, options);
        ready = 0;
        tab = SavedSessions::create("test", lib.sessions, [this] { ++ready; }, 980, 520);
        planner->get_tabs().at("sessions").box->set_content(tab);
        popups().showPopup(planner);
        planner->set_activeTab("sessions");
        tab->setup(planner, plannerModel);
        // Attached anew on each open(), because the listener belongs to the tab just created.
        // Actions other than these two are dropped, so raised does not show them.
        tab->addEventListener(popups::PopupEvent::ACTION, [this](platform::Event& e) {
            const auto& action = static_cast<popups::PopupEvent&>(e).action;
            if (action == SavedSessions::sessionLoaded()) raised.push_back("sessionLoaded");
            if (action == SavedSessions::saveToPDF()) raised.push_back("saveToPDF");
        });
        // Waits for the tab's ready callback, at most 100 frames. If it does not come, the test
        // goes on and fails on a missing item instead of looping forever.
        for (int i = 0; i < 100 && !ready; ++i) frames(1);
        frames(3);
    }
    // Advances one loader step at a time, so the tick counts in the tests are loader steps and not
    // frames.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) app->advance(SessionLoader::TICK_MS);
    }
    // Looks just at the items listed now: A/x.ses gives null while the list stands at the root and
    // is found once folder A has been entered.
    std::shared_ptr<fl::FileListItemBase> view(const std::string& path) const {
        for (const auto& v : *tab->fileList()->items())
            if (v->itemData->filePath == path) return v;
        return nullptr;
    }
    // The centre is computed in stage coordinates, as the simulated pointer works on the stage and
    // not in the object's own space.
    void clickOn(const platform::DisplayObject& o) {
        const auto b = o.getBounds(&stage);
        input.click(b.x + b.width / 2, b.y + b.height / 2);
        frames(2);
    }
    // Enters the parent folder with Open when the item is not listed, but goes down a single
    // level: A/x.ses can be reached from the root, a file two folders deep cannot. The assertion
    // leaves this helper alone, and the calling test carries on.
    void select(const std::string& path) {
        if (!view(path)) {
            if (const auto folder = view(fl::FileListOperations::getItemParent(path))) {
                clickOn(*folder);
                press("open");
            }
        }
        const auto v = view(path);
        ASSERT_TRUE(v) << path;
        clickOn(*v);
    }
    void press(const std::string& action) {
        const auto button = planner->getFooterButtonFromAction(action);
        ASSERT_TRUE(button) << action;
        clickOn(*button);
    }
    static std::string lastPath() {
        const auto v = store::Store::get_instance()->get(SavedSessions::LAST_FILE_PATH_KEY);
        return v.is_string() ? v.get<std::string>() : "<none>";
    }
    // Gives the class name and captions of the popup above the planner, or an empty string if
    // there is none. It also closes that popup, so a second call does not report it again.
    std::string notice() {
        const auto top = popups().currentPopup();
        if (!top || top == planner) return "";
        const auto text = std::string(top->className()) + " " + captionsIn(*top);
        popups().closePopup(top);
        frames(2);
        return text;
    }
};

// Each request on a complete session: the folder remembered only by Open, what the continuation does, and the
// fifth tick reading the file.
TEST_F(SavedSessionsTest, OpenEditAndPdfOfACompleteSession) {
    struct Case {
        std::string action;
        std::string lastPath;
        std::vector<std::string> shown, raised;
        std::optional<std::string> editPath;
        std::string plannerModel;
        bool plannerOpen;
    };
    const std::vector<Case> cases{
        {"open", "A", {"Loaded"}, {}, std::nullopt, "Planner form", false},
        {"edit", "<none>", {}, {"sessionLoaded"}, "A/x.ses", "Loaded", true},
        {"save_to_pdf", "<none>", {}, {"saveToPDF"}, std::nullopt, "Loaded", true},
        {"doubleClick", "A", {"Loaded"}, {}, std::nullopt, "Planner form", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        select("A/x.ses");
        if (c.action == "doubleClick") {
            const auto b = view("A/x.ses")->getBounds(&stage);
            input.doubleClick(b.x + b.width / 2, b.y + b.height / 2);
            frames(2);
        } else {
            press(c.action);
        }
        ASSERT_TRUE(SessionLoader::running());
        tick(5);
        EXPECT_TRUE(shown.empty() && raised.empty()) << "the continuation runs on the sixth tick";
        // The first of these ticks is the sixth and runs the continuation; the other two give the
        // loader time to stop.
        tick(3);
        EXPECT_FALSE(SessionLoader::running());
        EXPECT_EQ(lastPath(), c.lastPath);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(tab->get_editPath(), c.editPath);
        EXPECT_EQ(plannerModel->name, c.plannerModel);
        EXPECT_EQ(popups().currentPopup() == planner, c.plannerOpen);
        while (popups().currentPopup()) popups().closePopup();
        frames(2);
        store::Store::get_instance()->remove(SavedSessions::LAST_FILE_PATH_KEY);
        plannerModel->name = "Planner form";
        shown.clear();
        raised.clear();
        open();
    }
}

// Selections the tab refuses with the request's title, and a folder that Open enters.
TEST_F(SavedSessionsTest, UnsuitableSelections) {
    struct Case {
        std::string select, action, notice;
    };
    // An expected notice is a fragment: the first row covers title and message, the next three
    // stop after the title. An empty one means that no popup may appear.
    const std::vector<Case> cases{
        {"A/y.SES", "open", "PleaseSelectSessionFile Open Session File|Please select atleast one session."},
        {"A/y.SES", "edit", "PleaseSelectSessionFile Edit Session File|"},
        {"A", "edit", "PleaseSelectSessionFile Edit Session File|"},
        {"A", "save_to_pdf", "PleaseSelectSessionFile Save Session File to PDF|"},
        {"A", "open", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select + " " + c.action);
        select(c.select);
        press(c.action);
        const auto told = notice();
        if (c.notice.empty()) EXPECT_EQ(told, "");
        else EXPECT_NE(told.find(c.notice), std::string::npos) << told;
        EXPECT_FALSE(SessionLoader::running());
        EXPECT_TRUE(raised.empty() && shown.empty());
        while (popups().currentPopup()) popups().closePopup();
        frames(2);
        open();
    }
    // The loop does not remove the stored folder between rows, so one check after it is enough.
    EXPECT_EQ(lastPath(), "A") << "Open stores the folder before checking the file";
    select("A");
    press("open");
    EXPECT_TRUE(view("A/x.ses")) << "Open on a folder enters it";
}

// Missing drills: No leaves the planner's form and editPath alone; Yes edits without the missing drill.
TEST_F(SavedSessionsTest, EditWithMissingDrills) {
    // No has to come first: form, editPath and raised are not reset between the rounds, so after a
    // Yes the checks for No would fail. The planner stays open for the second round.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        select("gap.ses");
        press("edit");
        tick(6);
        ASSERT_NE(popups().currentPopup(), planner) << "the missing-drills question";
        key(yes ? constants::KeyboardCodes::KEYBOARD_RETURN : constants::KeyboardCodes::KEYBOARD_ESCAPE);
        tick(4);
        EXPECT_FALSE(SessionLoader::running());
        EXPECT_EQ(tab->get_editPath(), yes ? std::optional<std::string>("gap.ses") : std::nullopt);
        EXPECT_EQ(plannerModel->name, yes ? "Loaded" : "Planner form");
        EXPECT_EQ(raised.size(), yes ? 1u : 0u);
    }
    // gap.ses names two drills, a.drl and gone.drl, so one is left.
    EXPECT_EQ(plannerModel->drillVOModels.size(), 1u);
}

// Enter and Escape in the list press Open and Cancel, again after the planner came back from another tab.
TEST_F(SavedSessionsTest, EnterAndEscapeAfterTabSwitches) {
    select("A/x.ses");
    // Two round trips make four switches, the least number of activeTab traces accepted below.
    planner->set_activeTab("edit");
    planner->set_activeTab("sessions");
    planner->set_activeTab("edit");
    planner->set_activeTab("sessions");
    clickOn(*view("A/x.ses"));
    key(constants::KeyboardCodes::KEYBOARD_RETURN);
    EXPECT_TRUE(SessionLoader::running()) << "Enter pressed Open";
    tick(8);
    EXPECT_EQ(shown, std::vector<std::string>{"Loaded"});
    EXPECT_GE(traced(": SavedSessions: activeTab: "), 4u);

    // Enter opened the session and closed the planner, so Escape needs a new one.
    open();
    select("A/x.ses");
    planner->set_activeTab("edit");
    planner->set_activeTab("sessions");
    clickOn(*view("A/x.ses"));
    key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    EXPECT_EQ(popups().currentPopup(), nullptr) << "Escape pressed Cancel";
    EXPECT_FALSE(SessionLoader::running());
}

// The export drop-down offers only the PDF entry, which reads the session for the planner's PDF flow.
TEST_F(SavedSessionsTest, ExportDropHasOnlyThePdfEntry) {
    const auto& drop = *tab->operations()->exportDrop();
    // The entry counts as not offered both when it was not created and when it exists without a
    // parent.
    EXPECT_FALSE(drop.saveImageLabel() && drop.saveImageLabel()->parent());
    select("A/x.ses");
    clickOn(*tab->operations()->exportButton());
    clickOn(*drop.saveToPDFLabel());
    tick(8);
    EXPECT_EQ(raised, std::vector<std::string>{"saveToPDF"});
    EXPECT_EQ(plannerModel->name, "Loaded");
}

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/savedsessions_*.png.
TEST_F(SavedSessionsTest, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    lib.putSession("Pre-season preparation with a very long session name that needs more than one row.ses",
                   session({"a.drl"}));
    lib.putSession("U12/Week 1/Tuesday.ses", session({"a.drl"}));
    // Takes three pictures: the list with a selection, the export drop-down and the notice for a
    // refused Edit. It reopens the planner first because open() translates the footer titles while
    // building them.
    const auto look = [this](const std::string& name) {
        while (popups().currentPopup()) popups().closePopup();
        frames(3);
        open();
        select("A/x.ses");
        frames(10);
        frame(name);
        clickOn(*tab->operations()->exportButton());
        frame(name + "_export");
        key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
        select("A/y.SES");
        press("edit");
        frames(5);
        frame(name + "_notice");
    };
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}}) {
        input.resize(w, h);
        app->runUntilIdle();
        look("savedsessions_en_" + size);
        // Lives until the end of the loop pass, so the English pictures have to be taken before it
        // and the next size starts in English again.
        uitest::Translations german(
            "DE", {{"71", "Neuer Ordner"}, {"73", "Abbrechen"}, {"176", "Öffnen"}, {"96", "Exportieren"},
                   {"10082", "Verschieben"}, {"9939", "Umbenennen"}, {"31", "Löschen"}, {"9940", "Auswählen"},
                   {"578", "Suchen"}, {"9949", "Nach Namen sortieren"}, {"9950", "Nach Datum sortieren"},
                   {"10083", "Bibliothek"}, {"28", "Als PDF speichern"}, {"76", "Schließen"},
                   {"185", "Bitte wählen Sie mindestens eine Trainingseinheit aus."}});
        look("savedsessions_de_" + size);
    }
}

} // namespace

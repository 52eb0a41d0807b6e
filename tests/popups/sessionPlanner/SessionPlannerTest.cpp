/*
 * Exercises the full session planner over a small drill library: tabs and footers, the form,
 * saving, reopening, and the PDF and print panels. Tests send footer actions through act(), read
 * and close the resulting alerts with takeTop(), and compare files on disk with the printed model.
 * Time is a fake clock moved by frames(), except that previews are written by a real worker, which
 * until() waits for. open() has to run before view() or form(), since both dereference parts that
 * the planner builds step by step.
 */
#include "../PopupStage.h"
#include "support/FileSystemProbe.h"
#include "SessionLibrary.h"
#include "support/ScopedHook.h"

#include "LoadView.h"
#include "common/Translations.h"
#include "common/ui/Shell.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/DropDownListItem.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "constants/KeyboardCodes.h"
#include "drill/Printer.h"
#include "language/LanguageManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Assets.h"
#include "popups/PopupEvent.h"
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/sessionPlanner/CreateSession.h"
#include "popups/sessionPlanner/CreateSessionLeft.h"
#include "popups/sessionPlanner/CreateSessionPrintOptions.h"
#include "popups/sessionPlanner/CreateSessionRight.h"
#include "popups/sessionPlanner/CreateSessionSaveToPDF.h"
#include "popups/sessionPlanner/PitchDrawQueue.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionDuration.h"
#include "popups/sessionPlanner/SessionLoader.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPlanner.h"
#include "popups/sessionPlanner/SessionPlannerEvent.h"
#include "popups/sessionPlanner/SessionSavedPopup.h"
#include "popups/sessionPlanner/alerts/SessionBuilderAlert.h"
#include "store/Store.h"
#include "sync/FileSystem.h"
#include "cloudclient/RemoteFileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace popups::sessionPlanner;
namespace fl = common::ui::components::fileList;
using Step = SessionPlanner::InitStep;
using alerts::DrillFileAlert;
using alerts::SessionNameAlert;

// The planner over a library of four drills (one in a folder) with the real stores; the not-online alert is
// recorded instead of shown.
struct PlannerTest : popuptest::PopupStage {
    // Declared before planner and so destroyed after it: the planner is created from this
    // library's stores.
    session_test::SessionLibrary lib;
    std::shared_ptr<SessionPlanner> planner;
    int ready = 0, notOnline = 0, masks = 0;
    // Kept apart from maskHooks so that a test can bring back the real mask without losing the
    // asset root or the recorded alert.
    std::vector<testsupport::ScopedHook> hooks;
    // The wait mask counted; a test that wants the program's own mask clears these.
    std::vector<testsupport::ScopedHook> maskHooks;

    PlannerTest() {
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                              VELLORA_BUILD_DIR));
        maskHooks.emplace_back(common::ui::Shell::showAsyncMask,
                               [this](bool, const std::optional<std::string>&) { ++masks; });
        maskHooks.emplace_back(common::ui::Shell::hideAsyncMask, [] {});
        // The store is one instance for the whole process, so what an earlier test left in it
        // would carry over. Both entries get a known start before any planner reads them.
        store::Store::get_instance()->remove(SavedSessions::LAST_FILE_PATH_KEY);
        store::Store::get_instance()->put("filelist.defaultViewType", "list");
        managers::ScreenFactory::registerMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT,
                                               [this](const std::any&) -> std::shared_ptr<platform::DisplayObject> {
                                                   ++notOnline;
                                                   return nullptr;
                                               });
        hooks.push_back(testsupport::ScopedHook::restoring([] {
            managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT);
        }));
        for (const char* drill : {"a.drl", "b.drl", "c.drl", "Folder/d.drl"}) lib.putDrill(drill);
    }
    ~PlannerTest() override {
        // The loader's state is static and can outlast a test, so it is given up to 200 of its own
        // ticks to finish before anything is taken down. The cap keeps a loader that never ends
        // from hanging the run.
        for (int i = 0; i < 200 && SessionLoader::running(); ++i) app->advance(SessionLoader::TICK_MS);
        while (popups().currentPopup()) popups().closePopup();
        frames(6);
        // Cleared only after the closing frames, so that whatever those frames trigger still meets
        // the replacements, and while the counters the replacements write to still exist.
        maskHooks.clear();
        hooks.clear();
    }
    std::shared_ptr<SessionPlanner> make(std::shared_ptr<SessionModel> model = nullptr) {
        // The callback only counts, which lets a test tell "became ready" from "became ready
        // twice".
        return SessionPlanner::create({lib.drills, lib.sessions}, [this] { ++ready; }, std::move(model));
    }
    // Frames run back to back on the fake clock while a preview is written by a worker in real time: the clock is
    // held while a write runs, or the loader's wait for its drills would end (in fake time) before any write did.
    bool until(const std::function<bool()>& done, int frameCount = 300) {
        // There are two limits. frameCount bounds the fake time, and this deadline bounds the real
        // time spent on preview writes; it is one budget of 60 seconds for the whole call, not one
        // for each frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < frameCount; ++i) {
            if (done()) return true;
            while (PitchDrawQueue::writing() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        // Asked once more because the last frame may be the one that fulfilled the condition.
        return done();
    }
    void open(std::shared_ptr<SessionModel> model = nullptr) {
        planner = make(std::move(model));
        popups().showPopup(planner);
        // ready is never reset here, so a test that opens a second planner must set it to 0 first
        // or this wait ends at once. A failure returns from open() only; the calling test carries
        // on.
        ASSERT_TRUE(until([&] { return ready > 0; }));
        frames(2);
    }
    CreateSession& view(bool edit = false) { return edit ? *planner->editSession : *planner->createSession; }
    // Looked up afresh on each call because a mode change replaces the form; a reference kept
    // across one would point at the old form.
    CreateSessionLeftForm& form(bool edit = false) { return *view(edit).createSessionLeft->leftForm; }
    // Sends the action to the planner as a footer button would, leaving it to the planner to pick
    // the view that answers. The two frames let popups open or close before the caller looks.
    void act(const std::string& action) {
        popups::PopupEvent event(popups::PopupEvent::ACTION, action);
        planner->dispatchEvent(event);
        frames(2);
    }
    // Toggles the drill's box in the list as Space on its row does.
    void tick(const std::string& path, bool edit = false) {
        for (const auto& item : *form(edit)._fileList->items()) {
            // Rows without a checkbox are passed over, so naming one of them ends in the failure
            // below.
            if (item->itemData && item->itemData->filePath == path && item->selectCheckbox) {
                item->switchCheckBox();
                frames(2);
                return;
            }
        }
        // Reports the missing row without stopping the test, so later expectations may fail as a
        // consequence.
        ADD_FAILURE() << "no box for " << path;
    }
    // Lists names, folders included, but not contents. An unchanged result means that nothing was
    // added or removed; it does not show that no file was rewritten, which tests check by reading
    // the file.
    std::string sessionsOnDisk() const {
        std::string names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(lib.library + "/Sessions"))
            names += entry.path().lexically_relative(lib.library + "/Sessions").string() + "|";
        return names;
    }
    // Gives null both when no popup is open and when the top one is of another type, so a plain
    // truth check also checks the type.
    template <class T> std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(managers::PopupManager::get_instance()->currentPopup());
    }
    // Returns the captions of the topmost popup and closes it. The planner itself counts as
    // nothing to take, so a second call that returns an empty string proves that only one alert
    // was raised and the planner stays open.
    std::string takeTop() {
        const auto popup = popups().currentPopup();
        if (!popup || popup == planner) return "";
        const auto text = captionsIn(*popup);
        popups().closePopup(popup);
        frames(2);
        return text;
    }
    // Prints a model to text, so that a saved file and a model, or two models, can be compared as
    // plain strings.
    static std::string printed(const SessionModel& model) {
        return drill::Printer::print(model.serialize().first_child());
    }
};

TEST_F(PlannerTest, StartsOneStepAFrameOnceOnStageAndIsReadyOnce) {
    planner = make();
    ASSERT_TRUE(planner->sessionModel) << "a null model gives a new empty one";
    // These frames run before the planner is shown; the step must not move, which shows that
    // building waits for the stage and not just for time.
    frames(3);
    EXPECT_EQ(planner->initStep, Step::CREATE_SESSION_UI) << "nothing is built off the stage";
    EXPECT_FALSE(planner->createSession);
    popups().showPopup(planner);
    ASSERT_TRUE(until([&] { return ready > 0; }));
    // Ten further frames give a wrongly repeated ready callback the chance to show up before the
    // count is checked.
    frames(10);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(planner->initStep, Step::ENDED);
    EXPECT_NE(view()._sessionModel, planner->sessionModel) << "the create tab has its own new session";
    // The session held by the planner belongs to the edit tab. The create tab works on a separate
    // one, so composing a new session cannot alter the one being edited.
    EXPECT_EQ(view(true)._sessionModel, planner->sessionModel);
    EXPECT_TRUE(view().inited);
    EXPECT_TRUE(planner->getTabButton("edit")->get_disabled());
    EXPECT_FALSE(form().nameInput().get_editable() == false);
    EXPECT_FALSE(form(true).nameInput().get_editable()) << "the edit tab's name cannot be typed";
    EXPECT_EQ(form().get_actualHeight(), CreateSessionLeftForm::HEIGHT);
    // Calling the loop by hand after its last step must throw and not pass silently, so a loop
    // that is not stopped at the end gets noticed.
    planner->initStep = Step::ENDED;
    EXPECT_THROW(planner->initLoop(), platform::Error);
}

TEST_F(PlannerTest, OpensBehindTheLoadingViewOnceBothStoresAreThere) {
    // The replaced mask functions would show nothing in LoadView, and the final check would then
    // pass without meaning, so the real ones are brought back.
    maskHooks.clear();
    SessionPlanner::open();
    // The planner is looked up again in every frame, since it is not there at first and the
    // fixture's own pointer stays null in this test.
    ASSERT_TRUE(until([&] { return top<SessionPlanner>() && top<SessionPlanner>()->initStep == Step::ENDED; }, 600));
    frames(2);
    const auto* view = LoadView::get_instance();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->asyncMask() && view->asyncMask()->visible()) << "the mask goes once the planner is usable";
}

TEST_F(PlannerTest, APlannerNeverUsableGivesUpAfterThirtySeconds) {
    planner = make(); // never shown: the loop waits for the stage
    // 32 frames of 1000 ms take the clock to 32 s, just past the limit of thirty seconds.
    for (int i = 0; i < 32; ++i) frames(1, 1000);
    // The ready callback also runs on giving up, since the opener relies on it to take its mask
    // away. The five extra frames below check that giving up happens once.
    EXPECT_EQ(ready, 1) << "the opener's mask is hidden";
    EXPECT_TRUE(top<alerts::SessionBuilderAlert>());
    EXPECT_GE(traced("gave up"), 1u);
    frames(5);
    EXPECT_EQ(ready, 1);
}

TEST_F(PlannerTest, FootersFollowTheTabAndTheFlag) {
    open();
    struct Case {
        const char* active;
        bool flag;
        bool create, edit, sessions;
    };
    // A create or edit footer shows only when its tab is active and its flag is on. The sessions
    // footer follows the tab alone: with the flag off, the "sessions" row still expects it to be
    // visible.
    const Case cases[] = {{"create", true, true, false, false},   {"edit", true, false, true, false},
                          {"sessions", true, false, false, true}, {"create", false, false, false, false},
                          {"edit", false, false, false, false},   {"sessions", false, false, false, true}};
    for (const auto& c : cases) {
        // Both views are set before the tab changes, so the rows test the state kept for each tab
        // being applied on activation; the lines after the loop test a change made while a tab is
        // already open.
        planner->viewFooterVisible(&view(), c.flag);
        planner->viewFooterVisible(&view(true), c.flag);
        planner->set_activeTab(c.active);
        const auto& tabs = planner->get_tabs();
        EXPECT_EQ(tabs.at("create").footer->visible(), c.create) << c.active << c.flag;
        EXPECT_EQ(tabs.at("edit").footer->visible(), c.edit) << c.active << c.flag;
        EXPECT_EQ(tabs.at("sessions").footer->visible(), c.sessions) << c.active << c.flag;
    }
    planner->viewFooterVisible(&view(), true);
    planner->set_activeTab("create");
    planner->viewFooterVisible(&view(), false);
    EXPECT_FALSE(planner->get_tabs().at("create").footer->visible()) << "the active tab's footer follows at once";
    planner->viewFooterVisible(&view(true), true);
    EXPECT_FALSE(planner->get_tabs().at("edit").footer->visible()) << "an inactive tab's footer waits";
}

// The PDF panel of one tab hides only that tab's Cancel and Save, at once: after "Save Session to PDF" in the
// create tab, a saved session opened for editing still has its Cancel and Save.
TEST_F(PlannerTest, APdfPanelInOneTabLeavesTheOtherTabsFooter) {
    open();
    // The drill goes straight into the model, since a session without one would be refused and no
    // saved popup would appear.
    view()._sessionModel->drillVOModels.assign({DrillVOModel::create("a.drl")});
    form().nameInput().set_value("Week 3");
    act("save");
    const auto savedPopup = top<SessionSavedPopup>();
    ASSERT_TRUE(savedPopup);
    click(*savedPopup->savePDFButton, 10, 10);
    frames(3);
    ASSERT_TRUE(view().contains(view().createSessionSaveToPDF.get()));
    const auto& tabs = planner->get_tabs();
    EXPECT_FALSE(tabs.at("create").footer->visible()) << "the PDF panel's buttons stand alone";
    planner->set_activeTab("sessions");
    planner->savedSessions->reload();
    auto& list = *planner->savedSessions->getSessionFileList();
    // The list is filled over several frames, so the row has to exist before it can be selected by
    // path.
    ASSERT_TRUE(until([&] { return list.getItemDataByItemPath("Week 3.ses") != nullptr; }));
    list.set_selectedItemPath("Week 3.ses");
    act("edit");
    ASSERT_TRUE(until([&] { return planner->get_activeTab() == "edit" && view(true).createSessionLeft; }, 200));
    frames(3);
    EXPECT_TRUE(tabs.at("edit").footer->visible()) << "Cancel and Save of the edit tab";
    planner->set_activeTab("create");
    EXPECT_FALSE(tabs.at("create").footer->visible()) << "the create tab still shows its PDF panel";
    // Cancelling puts the form back in the create tab, and its footer must return in the same go,
    // as that tab is the active one.
    view().createToPDFCancel();
    frames(2);
    EXPECT_TRUE(tabs.at("create").footer->visible()) << "the form is back with its Cancel and Save";
}

TEST_F(PlannerTest, FooterActionsReachTheViewOfTheActiveTab) {
    open();
    // This makes the alert text tell which view answered: a named session without drills gets the
    // drill alert, an unnamed one the name alert. A save from the sessions tab is expected to be
    // answered like one from the edit tab.
    form().nameInput().set_value("Named"); // the create tab's session has a name, the edit tab's none
    struct Case {
        const char* tab;
        const char* alert;
    };
    // The create tab comes round again at the end to show that the earlier switches have not left
    // the action tied to another view.
    for (const Case c : {Case{"create", DrillFileAlert::MESSAGE}, Case{"sessions", SessionNameAlert::MESSAGE},
                         Case{"edit", SessionNameAlert::MESSAGE}, Case{"create", DrillFileAlert::MESSAGE}}) {
        planner->set_activeTab(c.tab);
        act("save");
        const auto text = takeTop();
        EXPECT_NE(text.find(c.alert), std::string::npos) << c.tab << ": " << text;
        EXPECT_EQ(takeTop(), "") << "one view answers";
    }
}

TEST_F(PlannerTest, TabsAreAtLeast125Wide) {
    open();
    for (const char* id : {"create", "edit", "sessions"}) {
        const auto tab = std::dynamic_pointer_cast<SessionPlannerHorizontalTabButton>(planner->getTabButton(id));
        ASSERT_TRUE(tab) << id;
        EXPECT_GE(tab->getTabWidth(), 125) << id;
    }
    // A one-letter caption is held at the minimum of exactly 125, while forty wide letters must
    // pass 150, so the caption still decides the width above the minimum.
    const auto narrow = SessionPlannerHorizontalTabButton::create("x", "A", std::nullopt, planner);
    EXPECT_EQ(narrow->getTabWidth(), 125);
    const auto wide = SessionPlannerHorizontalTabButton::create("y", std::string(40, 'W'), std::nullopt, planner);
    EXPECT_GT(wide->getTabWidth(), 150) << "no upper limit, unlike the plain tab";
}

TEST_F(PlannerTest, SpinnerShowsWhileSyncing) {
    open();
    const auto& spinner = planner->get_cloudSpinner();
    ASSERT_TRUE(spinner);
    struct Case {
        bool syncing;
        int requests;
        bool shown;
    };
    // The two values are static, so they are put back even if an assertion ends the test early.
    const auto idle = testsupport::ScopedHook::restoring([] {
        utils::FileSystemProbe::syncing = false;
        utils::RemoteFileSystem::activeRequestsCount = 0;
    });
    // Either source is enough to show the spinner: syncing with no requests, or two requests
    // without syncing. It has to go again once both are idle.
    for (const Case c : {Case{false, 0, false}, Case{true, 0, true}, Case{false, 2, true}, Case{false, 0, false}}) {
        utils::FileSystemProbe::syncing = c.syncing;
        utils::RemoteFileSystem::activeRequestsCount = c.requests;
        frames(1);
        EXPECT_EQ(spinner->visible(), c.shown) << c.syncing << c.requests;
    }
}

TEST_F(PlannerTest, ColumnsPerMode) {
    open();
    // The cast drops any fraction. For a panel 900 wide, half is 450: the form gets 432 and the
    // preview 468, which together fill the panel. With the PDF or print panel in place of the
    // form, the preview gets 458.
    const int half = static_cast<int>(view().panelWidth * 0.5);
    EXPECT_EQ(view().createSessionLeft->width(), half - 18);
    EXPECT_EQ(view().createSessionRight->width(), half + 18);
    EXPECT_TRUE(planner->createFooterVisible);
    act(SessionSavedPopup::saveToPDF());
    ASSERT_TRUE(view().createSessionSaveToPDF);
    EXPECT_TRUE(view().contains(view().createSessionSaveToPDF.get()));
    EXPECT_FALSE(view().contains(view().createSessionLeft.get()));
    EXPECT_EQ(view().createSessionRight->width(), half + 8);
    EXPECT_FALSE(planner->createFooterVisible);
    view().createToPDFCancel();
    EXPECT_TRUE(view().contains(view().createSessionLeft.get())) << "a cancelled PDF brings the form back";
    // The PDF panel is opened again in the create tab and left there, so the print panel that
    // follows must come up in the edit tab regardless of the other tab's mode.
    act(SessionSavedPopup::saveToPDF());
    planner->set_activeTab("sessions"); // the saved-sessions tab asks for the print panel
    act(SavedSessions::printPDF());
    EXPECT_EQ(planner->get_activeTab(), "edit");
    ASSERT_TRUE(view(true).createSessionPrintOptions);
    EXPECT_EQ(view(true).createSessionRight->width(), half + 8);
    popups::PopupEvent print(popups::PopupEvent::ACTION, CreateSessionPrintOptions::printAction());
    // The event is sent to the panel itself, so this tests that the view listens to its panel and
    // not only to footer actions passed on by the planner.
    view(true).createSessionPrintOptions->dispatchEvent(print);
    EXPECT_TRUE(view(true).contains(view(true).createSessionPrintOptions.get())) << "Print changes nothing";
    popups::PopupEvent back(popups::PopupEvent::ACTION, CreateSessionPrintOptions::cancelAction());
    view(true).createSessionPrintOptions->dispatchEvent(back);
    frames(2);
    EXPECT_TRUE(view(true).contains(view(true).createSessionLeft.get())) << "Cancel brings the form back";
}

TEST_F(PlannerTest, QuietPeriodsFoldChangesIntoOneRefresh) {
    open();
    // Refreshes are counted by their trace lines. That count only grows, so every check is made
    // relative to the value at the start.
    const auto refreshes = [&] { return traced("layout from the preview"); };
    const auto start = refreshes();
    const auto changeDuration = [&] {
        platform::Event change("change");
        form().sessionDuration->control->dispatchEvent(change);
    };
    // Each change restarts the wait. The second comes 100 ms after the first; 200 ms later, 300 ms
    // after the first, nothing may have run. At 260 ms after the second, with a few frames added,
    // exactly one refresh is due.
    changeDuration();
    frames(1, 100);
    changeDuration();
    frames(1, 200);
    EXPECT_EQ(refreshes(), start) << "still quiet 200 ms after the second change";
    frames(1, 60);
    frames(3);
    EXPECT_EQ(refreshes(), start + 1) << "one refresh, echoed once by the preview column";
    // A whole further second shows that the refresh does not set off another one.
    frames(1, 1000);
    EXPECT_EQ(refreshes(), start + 1);

    // A drill still loading holds the refresh back to the first tick after it has loaded.
    lib.drills->deferred.insert("b.drl");
    const int masksBefore = masks;
    tick("b.drl");
    EXPECT_EQ(masks, masksBefore + 1) << "a drill without its colour preview is read behind the mask";
    EXPECT_TRUE(lib.drills->held.contains("b.drl")) << "read on the second frame after the tick";
    // 3 x 300 = 900 ms is well beyond the quiet period, so only the unfinished drill can be
    // holding the refresh back.
    frames(3, 300);
    EXPECT_EQ(refreshes(), start + 1);
    lib.drills->answer("b.drl");
    ASSERT_TRUE(until([&] { return refreshes() == start + 2; }, 200));

    // A burst of reloads re-ticks the list once, from the model.
    view()._sessionModel->drillVOModels.push_back(DrillVOModel::create("c.drl"));
    for (int i = 0; i < 3; ++i) {
        fl::FileListEvent reload(fl::FileListEvent::RELOAD, nullptr);
        view().createSessionLeft->dispatchEvent(reload);
        frames(1, 10);
    }
    frames(2, 40);
    EXPECT_EQ(form().check->getCheckedItems(), (std::vector<std::string>{"b.drl", "c.drl"}));
    // An empty timer shows that the burst has been dealt with and no further reload is waiting.
    EXPECT_FALSE(view().m_reloadTimer);
}

TEST_F(PlannerTest, LeavingTheStageWithTimersPendingAfterModeChanges) {
    open();
    platform::Event change("change");
    // Starts the quiet period, and the two actions below replace the columns and close the planner
    // before it can end.
    form().sessionTime->control->dispatchEvent(change);
    act(SessionSavedPopup::saveToPDF());
    act(CreateSessionSaveToPDF::cancelAction()); // closes the planner
    EXPECT_FALSE(popups().currentPopup());
    // The fixture's pointer keeps the planner and its view alive after the popup has closed, so
    // they can be disposed by hand and still be inspected.
    view().dispose();
    planner->dispose();
    // 10 x 300 = 3000 ms is far longer than the quiet period, so a timer that survived would have
    // fired by now.
    frames(10, 300); // a pending refresh would run on the dropped columns
    EXPECT_FALSE(view().m_changeTimer);
    EXPECT_FALSE(planner->stage());
}

TEST_F(PlannerTest, FormBindingRoundTrip) {
    open();
    auto model = SessionModel::create();
    model->name = "Week 1";
    model->objective = "Press high";
    model->date = "05/Mar/2024";
    model->hour = "09";
    model->min = "30";
    model->duration = "1:30 hour";
    // The levels are given out of order and with one that has no group: "4, 0, 9" must come back
    // as "0, 4".
    model->level = "4, 0, 9";
    view().createSessionLeft->updateFromModel(model);
    EXPECT_EQ(form().sessionDuration->get_value(), "1:30 hour");
    // Read back into a new, empty model, so a matching value must have gone through the controls.
    auto back = SessionModel::create();
    view().createSessionLeft->saveToModelFromUI(back);
    EXPECT_EQ(back->name, "Week 1");
    EXPECT_EQ(back->objective, "Press high");
    EXPECT_EQ(back->date, "05/Mar/2024");
    EXPECT_EQ(back->duration, "1:30 hour");
    EXPECT_EQ(back->level, "0, 4") << "ascending, numbers no group has ignored";
    EXPECT_EQ(back->hour, "09");
    EXPECT_EQ(back->min, "30");

    // An unreadable date falls back to one in 1970. The target model still holds 2024 from the
    // first round, so the check also shows that the old date is overwritten.
    model->date = "not a date";
    view().createSessionLeft->updateFromModel(model);
    view().createSessionLeft->saveToModelFromUI(back);
    EXPECT_NE(back->date.find("1970"), std::string::npos) << back->date;
    // The form mutes its events while it is filled; if the switch stayed on after the bad date,
    // later edits would go unheard.
    EXPECT_FALSE(form().disableChangeEvents);
}

TEST_F(PlannerTest, DurationStoresTheTextOfEveryLanguage) {
    auto control = SessionDurationControl::create();
    EXPECT_EQ(control->get_value(), "N/A");
    EXPECT_EQ(control->sessionDuration->durationInputMin->get_itemsCount(), 12);
    int changes = 0;
    control->addEventListener("change", [&](platform::Event&) { ++changes; });
    control->set_value("1:30 hour");
    EXPECT_EQ(control->get_value(), "1:30 hour");
    // A text that matches no row leaves the selection alone, so the control keeps "1:30 hour" and
    // does not fall back to "N/A".
    control->set_value("no such row");
    EXPECT_EQ(control->get_value(), "1:30 hour");
    EXPECT_EQ(changes, 0) << "setting raises nothing";
    // Choosing a row in the drop-down, as a user does, raises one change, unlike set_value above,
    // which must stay silent so that filling the form does not look like an edit.
    control->sessionDuration->durationInputMin->set_selectedIndex(3);
    EXPECT_EQ(control->get_value(), "1:00 hour");
    EXPECT_EQ(changes, 1);
    {
        // Stored under one language, read under another: the stored text selects its row, and so does the shown one.
        uitest::Translations german("DE", {{"10011", "1:30 Std."}, {"10009", "1:00 Std."}});
        // Created while the German texts are in force, so its rows show those, yet the value it
        // returns has to stay the stored text. Sessions can then be read back under another
        // language.
        auto shown = SessionDurationControl::create();
        shown->set_value("1:30 hour");
        EXPECT_EQ(shown->get_value(), "1:30 hour");
        shown->set_value("1:00 Std.");
        EXPECT_EQ(shown->get_value(), "1:00 hour") << "the value stays the stored text";
        // The two readings differ on purpose: the value is "1:00 hour" while the selected row
        // shows "1:00 Std.".
        EXPECT_EQ(common::ui::components::DropDownListItem::textOf(
                      shown->sessionDuration->durationInputMin->get_selectedItem()->get_data()),
                  "1:00 Std.");
    }
    // Disposing twice must do no harm, and a selection made afterwards must reach no listener, so
    // the count stays at 1.
    control->dispose();
    control->dispose();
    control->sessionDuration->durationInputMin->set_selectedIndex(4);
    EXPECT_EQ(changes, 1) << "nothing after dispose";
}

TEST_F(PlannerTest, TheTwoSwitchesHoldBackTheirOwnEvents) {
    open();
    auto& column = *view().createSessionLeft;
    std::vector<std::string> heard;
    for (const char* type : {SessionPlannerEvent::LEFT_UI_CHANGE, fl::FileListEvent::RELOAD})
        column.addEventListener(type, [&heard, type](platform::Event&) { heard.push_back(type); });
    const auto duration = [&] {
        platform::Event change("change");
        form().sessionDuration->control->dispatchEvent(change);
    };
    const auto typing = [&] {
        platform::Event change("change", true);
        form().nameInput().textField()->dispatchEvent(change);
    };
    const auto reload = [&] {
        fl::FileListEvent event(fl::FileListEvent::RELOAD, nullptr);
        form()._fileList->dispatchEvent(event);
    };
    struct Case {
        const char* what;
        std::function<void()> raise;
        bool formOff, columnOff;
        std::size_t heard;
    };
    // Taken together, the rows say that the form's switch mutes the duration control alone, while
    // the column's mutes typing and list reloads but lets the duration through. Neither switch can
    // stand in for the other.
    const Case cases[] = {
        {"duration", duration, false, false, 1}, {"duration", duration, true, false, 0},
        {"duration", duration, false, true, 1},  {"typing", typing, false, false, 1},
        {"typing", typing, true, false, 1},      {"typing", typing, false, true, 0},
        {"reload", reload, false, false, 1},     {"reload", reload, true, false, 1},
        {"reload", reload, false, true, 0},
    };
    for (const auto& c : cases) {
        heard.clear();
        form().disableChangeEvents = c.formOff;
        column._disableChangeEvents = c.columnOff;
        c.raise();
        EXPECT_EQ(heard.size(), c.heard) << c.what << " form off " << c.formOff << " column off " << c.columnOff;
    }
    // Both are put back because the planner goes on running frames while the fixture is taken
    // down.
    form().disableChangeEvents = false;
    column._disableChangeEvents = false;
}

TEST_F(PlannerTest, CounterTurnsRedFromTwelve) {
    open();
    auto model = SessionModel::create();
    struct Case {
        int drills;
        std::uint32_t colour;
    };
    // Covers both sides of the limit: 11 drills stay black, 12 is the first count in red and 13
    // stays red.
    for (const Case c : {Case{11, 0x000000}, Case{12, 0xFF0000}, Case{13, 0xFF0000}}) {
        model->drillVOModels.clear();
        for (int i = 0; i < c.drills; ++i) model->drillVOModels.push_back(DrillVOModel::create("a.drl"));
        view().createSessionLeft->setDrillsSelected(model);
        const auto& label = *form().drillsSelected;
        EXPECT_NE(label.get_caption().find(": " + std::to_string(c.drills)), std::string::npos);
        // A missing colour reads as 1, which is neither black nor red, so a label without a colour
        // of its own fails the check and does not pass as black.
        EXPECT_EQ(label.textField->defaultTextFormat().color.value_or(1), c.colour) << c.drills;
    }
}

TEST_F(PlannerTest, TickingOrderAndClearing) {
    open();
    tick("c.drl");
    tick("a.drl");
    const auto paths = [&] {
        std::vector<std::string> out;
        for (const auto& d : view()._sessionModel->drillVOModels) out.push_back(d->path);
        return out;
    };
    EXPECT_EQ(paths(), (std::vector<std::string>{"c.drl", "a.drl"})) << "in the order ticked";
    // The model now holds c, a, c while the list has just c and a ticked. Saving from the list
    // must add nothing and also leave the duplicate, giving three entries.
    view()._sessionModel->drillVOModels.push_back(DrillVOModel::create("c.drl"));
    view().createSessionLeft->saveToModelFromDrills(view()._sessionModel);
    EXPECT_EQ(paths().size(), 3u) << "a drill already held is not added again";
    // Clearing a box removes by path and not by position, so both entries for "c.drl" go and only
    // "a.drl" is left.
    tick("c.drl"); // clears it
    frames(2);
    EXPECT_EQ(paths(), (std::vector<std::string>{"a.drl"})) << "both entries of the cleared drill go";
    // A folder cannot be part of a session, so its row must have no checkbox or a hidden one.
    for (const auto& item : *form()._fileList->items())
        if (item->itemData && item->itemData->folder) EXPECT_FALSE(item->selectCheckbox && item->selectCheckbox->visible());
}

TEST_F(PlannerTest, SavingRefusesWhatItMustAndWritesTheModel) {
    open();
    struct Case {
        std::string name;
        int drills;
        const char* alert; // null: written
        std::string file;
    };
    // The name is checked before the drills, so the row lacking both expects the name alert. Three
    // spaces count as a name and are kept as typed, giving "   .ses". Slashes, backslashes, colons
    // and control characters are refused, so "../Drills/x" cannot lead out of the sessions folder.
    const Case cases[] = {
        {"", 0, SessionNameAlert::MESSAGE, ""},
        {"", 1, SessionNameAlert::MESSAGE, ""},
        {"Week 1", 0, DrillFileAlert::MESSAGE, ""},
        {"Week 1", 1, nullptr, "Week 1.ses"},
        {"   ", 2, nullptr, "   .ses"},
        {"../Drills/x", 1, SessionNameAlert::MESSAGE, ""},
        {"a/b", 1, SessionNameAlert::MESSAGE, ""},
        {"a\\b", 1, SessionNameAlert::MESSAGE, ""},
        {"tab\x01", 1, SessionNameAlert::MESSAGE, ""},
        {"x:y", 1, SessionNameAlert::MESSAGE, ""},
    };
    auto& model = *view()._sessionModel;
    for (const auto& c : cases) {
        const auto before = sessionsOnDisk();
        // The name goes in through the form and the drills through the model, so the save has to
        // bring the two together before it checks or writes.
        form().nameInput().set_value(c.name);
        model.drillVOModels.clear();
        for (int i = 0; i < c.drills; ++i) model.drillVOModels.push_back(DrillVOModel::create("a.drl"));
        act("save");
        if (c.alert) {
            const auto text = takeTop();
            EXPECT_NE(text.find(c.alert), std::string::npos) << c.name << ": " << text;
            // A refused save must raise its alert and also leave the folder as it was, with no
            // empty or partial file.
            EXPECT_EQ(sessionsOnDisk(), before) << c.name;
            continue;
        }
        ASSERT_TRUE(top<SessionSavedPopup>()) << c.name;
        EXPECT_EQ(view().savedSessionFile, c.file);
        // Compares the whole text with the printed model, so a field lost or reordered on writing
        // shows up here.
        EXPECT_EQ(drill_test::readText(lib.library + "/Sessions/" + c.file), printed(model)) << c.name;
        takeTop();
    }
    EXPECT_EQ(popups().currentPopup(), planner);
}

TEST_F(PlannerTest, OverwriteAsksAndAStoreThatCannotWriteKeepsThePlanner) {
    open();
    auto& model = *view()._sessionModel;
    model.drillVOModels.push_back(DrillVOModel::create("a.drl"));
    form().nameInput().set_value("Week 1");
    act("save");
    takeTop();
    const std::string file = lib.library + "/Sessions/Week 1.ses";
    const auto first = drill_test::readText(file);
    // Changes what would be written; otherwise a rewritten file would equal the first one and the
    // comparison below could not tell the two apart.
    form().objectiveInput().set_value("Changed");
    struct Case {
        const char* answer; // "no", "close" or "yes"
        bool rewritten;
    };
    // "yes" has to come last, since it changes the file for good, while the other two are checked
    // against the first text. Closing the alert without an answer counts as "no".
    for (const Case c : {Case{"no", false}, Case{"close", false}, Case{"yes", true}}) {
        act("save");
        const auto alert = top<popups::alerts::OverwriteFileAlert>();
        ASSERT_TRUE(alert) << c.answer;
        if (std::string(c.answer) == "close") {
            popups().closePopup(alert);
        } else {
            popups::PopupEvent answer(popups::PopupEvent::ACTION, std::string(c.answer) == "yes"
                                                                      ? popups::alerts::OverwriteFileAlert::yesAction()
                                                                      : popups::alerts::OverwriteFileAlert::noAction());
            alert->dispatchEvent(answer);
            // The alert may already have closed itself on the answer. Closing it only while it is
            // still on top avoids taking down the saved popup or the planner instead.
            if (popups().currentPopup() == alert) popups().closePopup(alert);
        }
        frames(2);
        EXPECT_EQ(drill_test::readText(file) != first, c.rewritten) << c.answer;
        if (c.rewritten) EXPECT_TRUE(top<SessionSavedPopup>());
        takeTop();
    }

    // A folder where the file should go: the store cannot write, the coach is told, the planner stays.
    std::filesystem::create_directories(lib.library + "/Sessions/Blocked.ses");
    form().nameInput().set_value("Blocked");
    act("save");
    // Something of that name does exist, so the overwrite question may come first. The test agrees
    // to it if it appears and expects the same failure alert either way.
    if (const auto overwrite = top<popups::alerts::OverwriteFileAlert>()) {
        popups::PopupEvent yes(popups::PopupEvent::ACTION, popups::alerts::OverwriteFileAlert::yesAction());
        overwrite->dispatchEvent(yes);
        if (popups().currentPopup() == overwrite) popups().closePopup(overwrite);
        frames(2);
    }
    const auto text = takeTop();
    EXPECT_NE(text.find(alerts::SessionBuilderAlert::NOT_SAVED), std::string::npos) << text;
    EXPECT_EQ(popups().currentPopup(), planner);
    EXPECT_EQ(model.objective, "Changed") << "the composed session is kept";
}

TEST_F(PlannerTest, EditTabWithoutAnOpenedSessionWritesNothing) {
    open();
    planner->set_activeTab("edit");
    // Name and drill are supplied in both form and model, so neither of the usual refusals applies
    // and what is left is that no session has been opened in this tab.
    form(true).nameInput().set_value("Unopened");
    view(true)._sessionModel->name = "Unopened";
    view(true)._sessionModel->drillVOModels.push_back(DrillVOModel::create("a.drl"));
    const auto before = sessionsOnDisk();
    act("save");
    const auto text = takeTop();
    EXPECT_NE(text.find(alerts::SessionBuilderAlert::NOT_OPENED), std::string::npos) << text;
    EXPECT_EQ(sessionsOnDisk(), before);
}

TEST_F(PlannerTest, NameTakesNoDenySymbolsHowEverTheyArrive) {
    open();
    auto& field = *form().nameInput().textField();
    const auto& box = form().nameInput();
    click(box, 20, box.height() / 2);
    // The slash and the star are dropped as they are typed, which leaves "Wk1". Of the 60 letters
    // typed next only 47 fit, since the field stops at 50.
    input.typeText("Wk/1*");
    EXPECT_EQ(field.text(), "Wk1");
    input.typeText(std::string(60, 'x'));
    EXPECT_EQ(field.text().size(), 50u);
    field.setText("");
    // Text committed by an input method takes another way in than typed keys, so it is tested
    // separately. The test accepts either outcome, a filtered field or a refused save, and derives
    // its expectations from what the field holds.
    input.imeCommit("a/../b");
    frames(1);
    view()._sessionModel->drillVOModels.push_back(DrillVOModel::create("a.drl"));
    const auto before = sessionsOnDisk();
    act("save");
    const bool refused = field.text().find('/') != std::string::npos;
    if (refused) EXPECT_NE(takeTop().find(SessionNameAlert::MESSAGE), std::string::npos);
    else takeTop();
    // Whichever outcome it was, the text must not have acted as a path: no file beside the
    // sessions folder and no folder "a" inside it.
    EXPECT_EQ(std::filesystem::exists(lib.library + "/b.ses"), false);
    EXPECT_EQ(std::filesystem::exists(lib.library + "/Sessions/a"), false);
    if (refused) EXPECT_EQ(sessionsOnDisk(), before);
}

TEST_F(PlannerTest, ReturnAndEscapeInTheFormPressSaveAndCancel) {
    open();
    const auto& name = form().nameInput();
    // Clicking gives the field the focus, so the key goes to the form's text input and not
    // straight to the planner.
    click(name, 20, name.height() / 2);
    key(constants::KeyboardCodes::KEYBOARD_RETURN);
    frames(2);
    EXPECT_NE(takeTop().find(SessionNameAlert::MESSAGE), std::string::npos) << "Return pressed Save";
    act(SessionSavedPopup::saveToPDF()); // a mode change makes a new form
    act(CreateSessionPrintOptions::cancelAction());
    // Leaving the tab and coming back after the form was rebuilt checks that the key handling
    // belongs to the new form and survives a tab switch.
    planner->set_activeTab("sessions");
    planner->set_activeTab("create");
    const auto& objective = form().objectiveInput();
    click(objective, 20, objective.height() / 2);
    key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    frames(3);
    EXPECT_FALSE(popups().currentPopup()) << "Escape pressed Cancel";
}

TEST_F(PlannerTest, SavedPopupChoices) {
    open();
    // Saves "Week 2" and returns the popup, or null if none came. From the second call on the file
    // exists, so the overwrite question is answered on the way; resetting the drill and the name
    // makes each call independent of the last.
    const auto saved = [&] {
        view()._sessionModel->drillVOModels.assign({DrillVOModel::create("a.drl")});
        form().nameInput().set_value("Week 2");
        act("save");
        if (const auto overwrite = top<popups::alerts::OverwriteFileAlert>()) {
            popups::PopupEvent yes(popups::PopupEvent::ACTION, popups::alerts::OverwriteFileAlert::yesAction());
            overwrite->dispatchEvent(yes);
            if (popups().currentPopup() == overwrite) popups().closePopup(overwrite);
            frames(2);
        }
        return top<SessionSavedPopup>();
    };
    EXPECT_NE(SessionSavedPopup::openSession(), SessionSavedPopup::saveToPDF());
    EXPECT_TRUE(SessionSavedPopup::gotoSavedSessions().ends_with(": gotoSavedSessions"));

    auto popup = saved();
    ASSERT_TRUE(popup);
    click(*popup->savedSessionsButton, 10, 10);
    frames(3);
    EXPECT_EQ(planner->get_activeTab(), "sessions");
    EXPECT_EQ(popups().currentPopup(), planner);

    planner->set_activeTab("create");
    popup = saved();
    ASSERT_TRUE(popup);
    click(*popup->savePDFButton, 10, 10);
    frames(3);
    EXPECT_EQ(popups().currentPopup(), planner);
    EXPECT_TRUE(view().contains(view().createSessionSaveToPDF.get()));
    popup->dispose(); // again: nothing happens
    // Signed out, the PDF save asks for the login-required alert and posts nothing.
    popups::PopupEvent save(popups::PopupEvent::ACTION, CreateSessionSaveToPDF::saveAction());
    view().createSessionSaveToPDF->dispatchEvent(save);
    EXPECT_EQ(notOnline, 1);

    popups::PopupEvent cancelPrint(popups::PopupEvent::ACTION, CreateSessionPrintOptions::cancelAction());
    // The same cancel action that leaves the print panel also brings the form back from the PDF
    // panel, which saved() needs for its name field.
    planner->dispatchEvent(cancelPrint); // back to the form
    frames(3);
    popup = saved();
    ASSERT_TRUE(popup);
    std::vector<std::string> shown;
    // Replaces what would show the session with a recorder of its name, so the test can see that
    // it was read without leaving the planner.
    const auto hook = testsupport::ScopedHook::viaSetter(
        &SavedSessions::setSessionShower,
        SavedSessions::SessionShower([&](const auto& model) { shown.push_back(model->name); }));
    click(*popup->openSessionButton, 10, 10);
    EXPECT_EQ(popups().currentPopup(), popup) << "the popup stays until the session is read";
    ASSERT_TRUE(until([&] { return !shown.empty(); }, 100));
    frames(3);
    EXPECT_EQ(shown, std::vector<std::string>{"Week 2"});
    EXPECT_FALSE(popups().currentPopup()) << "the saved popup and then the planner closed";
}

TEST_F(PlannerTest, SessionReopenedForEditingAndSavedOver) {
    open();
    tick("c.drl");
    tick("a.drl");
    tick("b.drl");
    form().nameInput().set_value("Three");
    act("save");
    ASSERT_TRUE(top<SessionSavedPopup>());
    click(*top<SessionSavedPopup>()->savedSessionsButton, 10, 10);
    frames(3);
    auto& list = *planner->savedSessions->getSessionFileList();
    // A freshly saved session reaches the list only after some frames, so it is waited for by its
    // path.
    ASSERT_TRUE(until([&] { return list.getItemDataByItemPath("Three.ses") != nullptr; }));
    list.set_selectedItemPath("Three.ses");
    act("edit");
    ASSERT_TRUE(until([&] { return planner->get_activeTab() == "edit" && view(true).createSessionLeft; }, 200));
    frames(6, 50);
    EXPECT_EQ(form(true).nameInput().textField()->text(), "Three");
    auto& model = *view(true)._sessionModel;
    ASSERT_EQ(model.drillVOModels.size(), 3u);
    // The drills were ticked as c, a, b; swapping the first and last gives b, a, c, which is why
    // "b.drl" must come first after rereading.
    std::swap(model.drillVOModels[0], model.drillVOModels[2]);
    model.layout = "3";
    // The model was changed behind the view's back, so the right column is brought into line with
    // it before the save.
    view(true).createSessionRight->updateFromModel(view(true)._sessionModel);
    act("save");
    const auto overwrite = top<popups::alerts::OverwriteFileAlert>();
    ASSERT_TRUE(overwrite) << "the opened file still exists";
    popups::PopupEvent yes(popups::PopupEvent::ACTION, popups::alerts::OverwriteFileAlert::yesAction());
    overwrite->dispatchEvent(yes);
    if (popups().currentPopup() == overwrite) popups().closePopup(overwrite);
    frames(2);
    EXPECT_TRUE(top<SessionSavedPopup>());
    const auto text = drill_test::readText(lib.library + "/Sessions/Three.ses");
    EXPECT_EQ(text, printed(model));
    // Reading the text into a new model and printing it again checks that reading and writing
    // agree, beyond the file matching the model that wrote it.
    auto reread = SessionModel::create();
    reread->deserialize(text, false, true);
    EXPECT_EQ(printed(*reread), printed(model));
    EXPECT_EQ(reread->layout, "3");
    EXPECT_EQ(reread->drillVOModels.front()->path, "b.drl");
}

TEST_F(PlannerTest, SavedSessionsPdfClosesThePlannerForTheOneTabPlanner) {
    maskHooks.clear();
    // The file has to be in place before the planner opens, so that the list finds it when it is
    // read.
    lib.putSession("Saved.ses", R"(<session name="Saved" layout="2" version="2"><drill path="a.drl"/>)"
                                R"(<notes><training date="1/Jan/2025"/></notes></session>)");
    open();
    planner->set_activeTab("sessions");
    auto& list = *planner->savedSessions->getSessionFileList();
    ASSERT_TRUE(until([&] { return list.getItemDataByItemPath("Saved.ses") != nullptr; }));
    list.set_selectedItemPath("Saved.ses");
    act("save_to_pdf");
    ASSERT_TRUE(until([&] { return top<SessionPlannerX>() != nullptr; }, 600));
    EXPECT_EQ(top<SessionPlannerX>()->sessionModel->name, "Saved");
    EXPECT_FALSE(planner->stage()) << "the full planner closed first";
    // Just the one-tab planner may be left; a forgotten mask or a second planner would raise the
    // count.
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
}

TEST_F(PlannerTest, OneTabPlannerKeepsItsPanel) {
    auto model = SessionModel::create();
    model->name = "Export me";
    int hidden = 0;
    const auto x = SessionPlannerX::open(model, [&] { ++hidden; });
    ASSERT_TRUE(x);
    EXPECT_EQ(hidden, 1) << "the opener's mask goes once it is shown";
    frames(6);
    EXPECT_EQ(x->get_tabs().size(), 1u);
    EXPECT_FALSE(x->get_tabs().at("create").footer);
    ASSERT_TRUE(x->createSession);
    EXPECT_EQ(x->createSession->panelWidth, 900);
    EXPECT_EQ(x->createSession->panelHeight, 618);
    // This planner exports the model it was given and has no store to save to, which goes with the
    // missing sessions tab and footer.
    EXPECT_FALSE(x->createSession->_fileSystem);
    EXPECT_FALSE(x->savedSessions);
    EXPECT_TRUE(x->createSession->contains(x->createSession->createSessionSaveToPDF.get()));
    // In the full planner this call brings the form back. Here there is no form to return to, so
    // the panel must stay; only the panel's own cancel action, sent below, closes the planner.
    x->createSession->createToPDFCancel();
    EXPECT_TRUE(x->createSession->contains(x->createSession->createSessionSaveToPDF.get()));
    popups::PopupEvent cancel(popups::PopupEvent::ACTION, CreateSessionSaveToPDF::cancelAction());
    x->createSession->createSessionSaveToPDF->dispatchEvent(cancel);
    frames(2);
    EXPECT_FALSE(popups().currentPopup());
}

// Renders the tabs, the panels and the saved popup over a five-drill session, large and small, in English and
// German, when the images are kept for looking at.
TEST_F(PlannerTest, Looks) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "set VELLORA_KEEP_IMAGES to render";
    lib.putDrill("e.drl");
    lib.putDrill("f.drl");
    for (const char* language : {"en", "de"}) {
        // Held by a pointer so that the German texts last for both window sizes and go at the end
        // of the language's pass.
        std::unique_ptr<uitest::Translations> german;
        if (std::string(language) == "de") german = std::make_unique<uitest::Translations>("DE", uitest::germanCatalogue());
        for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1080},
                                                                                      {"small", 1280, 800}}) {
            input.resize(w, h);
            frames(1);
            // open() waits for ready to rise above 0, which an earlier pass has already done, so
            // without this it would return before the new planner is built.
            ready = 0;
            open();
            const std::string tag = std::string(language) + "_" + size;
            for (const char* drill : {"a.drl", "b.drl", "c.drl", "e.drl", "f.drl"}) tick(drill);
            form().nameInput().set_value("Pressing");
            form().sessionObjective->set_value("Win the ball back through quick pressing and cover the passing lanes");
            form().sessionDuration->set_value("1:30 hour");
            frames(12, 50);
            frame("planner_create_" + tag);
            act("save");
            // From the second pass on "Pressing" is already on disk, so the question has to be
            // answered before the saved popup can be rendered.
            if (const auto overwrite = top<popups::alerts::OverwriteFileAlert>()) {
                popups::PopupEvent yes(popups::PopupEvent::ACTION, popups::alerts::OverwriteFileAlert::yesAction());
                overwrite->dispatchEvent(yes);
                if (popups().currentPopup() == overwrite) popups().closePopup(overwrite);
                frames(2);
            }
            frame("planner_saved_" + tag);
            takeTop();
            planner->set_activeTab("sessions");
            frames(4);
            frame("planner_sessions_" + tag);
            act(SavedSessions::printPDF());
            frames(4, 50);
            frame("planner_print_" + tag);
            planner->set_activeTab("create");
            act(SessionSavedPopup::saveToPDF());
            frames(6, 50);
            frame("planner_pdf_" + tag);
            // Each combination gets a planner of its own, built at the new size and in the new
            // language, so the old one is closed and given frames to go.
            popups().closePopup(planner);
            frames(4);
        }
    }
    input.resize(1080, 670);
}

} // namespace

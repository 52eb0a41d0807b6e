/*
 * Follows a picked session row from the click to the editor. The section shows the wait view, lets
 * a short delay pass, asks the editor whether it may go on, loads the drill from the store and
 * hands it over. The store is a temporary folder and the editor a recorder, while hooks turn the
 * mask calls into a list of strings. Time moves only when a case advances it, so the delay can be
 * checked to the millisecond.
 */
#include "RightMenuStage.h"

#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/TestStore.h"
#include "managers/ScreenFactory.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "rightmenu/SessionSlideIn.h"
#include "support/ScopedHook.h"

#include <filesystem>

namespace {

using drill::DrillData;
using popups::sessionPlanner::DrillVOModel;
using popups::sessionPlanner::SessionModel;
using rightmenu::SessionSlideIn;

// The editor as the section sees it: it asks about unsaved changes and records what it is handed.
struct RecordingEditor : rightmenu::session::DrillOpener {
    bool unsaved = false;
    bool answerContinue = false; // "No - Continue" rather than "Cancel"
    int asked = 0;
    std::vector<std::pair<std::shared_ptr<DrillData>, std::string>> opened;

    // Proceed runs at once when nothing is unsaved. Otherwise the question is counted, and a
    // cancel simply drops the callback, so nothing is opened.
    void confirmOpen(std::function<void()> proceed) override {
        if (unsaved) {
            ++asked;
            if (!answerContinue) return;
        }
        proceed();
    }
    void openDrill(const std::shared_ptr<DrillData>& drill, const std::string& path) override {
        opened.emplace_back(drill, path);
        unsaved = false; // opened unchanged, with a fresh history
    }
};

struct SessionSection : rightmenu_test::RightMenuStage {
    drill_test::TempDir dir;
    std::shared_ptr<drill_test::TestStore> store = std::make_shared<drill_test::TestStore>(dir.path());
    std::shared_ptr<RecordingEditor> editor = std::make_shared<RecordingEditor>();
    std::shared_ptr<SessionSlideIn> section = SessionSlideIn::create(300, 300);
    // One list for both calls, so their order can be checked as well as their number.
    std::vector<std::string> mask; // "shown: <text>" and "hidden", in order
    std::vector<testsupport::ScopedHook> hooks;

    SessionSection() {
        hooks.push_back(testsupport::ScopedHook::viaSetter(&DrillData::setDrillsStore, store));
        std::filesystem::create_directories(dir.path() + "/week");
        // Both names get the same content; the cases tell them apart by path. No other drill file
        // exists in the folder, which is what makes week/missing.drl fail to load.
        for (const char* name : {"a.drl", "b.drl"})
            std::filesystem::copy_file(drill_test::fixturePath("full-a.drl"), dir.path() + "/week/" + name);
        hooks.emplace_back(common::ui::Shell::showAsyncMask, [this](bool spinner, const std::optional<std::string>& text) {
            mask.push_back(std::string(spinner ? "spinner " : "") + "shown: " + text.value_or(""));
        });
        hooks.emplace_back(common::ui::Shell::hideAsyncMask, [this] { mask.push_back("hidden"); });
        section->setDrillOpener(editor);
        section->set_label("Session");
        panel->addChild(section);
    }
    ~SessionSection() override {
        // The hooks are released first, while the members their lambdas capture still exist; blank
        // then runs without the test store in place.
        hooks.clear();
        DrillData::blank();
    }

    // Builds the rows in memory, with the drill data already set, so a path needs no file until
    // its row is picked.
    static std::shared_ptr<SessionModel> session(const std::string& name, std::vector<std::string> paths) {
        auto s = std::make_shared<SessionModel>();
        s->name = name;
        for (const auto& path : paths) {
            auto d = DrillVOModel::create(path);
            d->drillData = DrillData::create("Drill " + path);
            s->drillVOModels.push_back(d);
        }
        return s;
    }
    // The row must lie within the stage for the click to hit it; an index past the end throws.
    void pickRow(std::size_t index) { clickOn(*section->sessionList()->_listItems.at(index)); }
    bool traced(const std::string& text) const {
        return std::any_of(traces.begin(), traces.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(SessionSection, ASessionShowsItsNameAndOneRowPerDrillAndClearLeavesAnEmptyHeader) {
    // The header is hidden only until the first session; clearing empties the title but leaves the
    // header showing.
    EXPECT_FALSE(section->sessionHeader()->visible());
    section->loadSession(session("Tuesday", {"week/a.drl", "week/b.drl", "week/c.drl"}));
    EXPECT_TRUE(section->sessionHeader()->visible());
    EXPECT_EQ(section->get_sessionTitle(), "Tuesday");
    const auto& rows = section->sessionList()->_listItems;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->y(), 50);
    EXPECT_EQ((*section->get_dataSource())[2]["path"], "week/c.drl");
    EXPECT_EQ((*section->get_dataSource())[2]["label"], "Drill week/c.drl");
    // The bar takes 34 and the title 30: 300 - 34 - 30 = 236.
    EXPECT_TRUE(section->sessionList()->height() == 236) << "300 less the bar and the title";
    EXPECT_TRUE(traced("Load session"));
    frame("session-section");

    section->clear();
    EXPECT_TRUE(section->sessionHeader()->visible());
    EXPECT_EQ(section->get_sessionTitle(), "");
    EXPECT_TRUE(section->sessionList()->_listItems.empty());
}

TEST_F(SessionSection, APickOpensTheDrillBehindTheWaitViewAfterTheEditorsQuestion) {
    section->loadSession(session("Tuesday", {"week/a.drl", "week/b.drl", "week/missing.drl"}));
    pickRow(1);
    ASSERT_EQ(mask.size(), 1u);
    EXPECT_EQ(mask[0], "shown: Please Wait...\n\nLoading Drill") << "at once, without the spinner";
    // Stops one millisecond short of the delay; the next single step must trigger the load.
    app->advance(SessionSlideIn::LOAD_DELAY_MS - 1);
    EXPECT_TRUE(editor->opened.empty()) << "not before 250 ms";
    app->advance(1);
    ASSERT_EQ(editor->opened.size(), 1u);
    EXPECT_EQ(editor->opened[0].second, "week/b.drl");
    // The editor receives the very object that is now the current drill, not a second copy.
    EXPECT_EQ(editor->opened[0].first, DrillData::current());
    EXPECT_EQ(mask.back(), "hidden");

    // A drill whose file is gone: the editor is handed nothing, the wait view goes.
    const auto before = DrillData::current();
    pickRow(2);
    app->advance(SessionSlideIn::LOAD_DELAY_MS);
    EXPECT_EQ(editor->opened.size(), 1u);
    EXPECT_EQ(mask.back(), "hidden");
    EXPECT_EQ(DrillData::current(), before) << "the open drill stays";

    // Unsaved changes: "Cancel" leaves everything; "No - Continue" opens; the next pick asks nothing.
    editor->unsaved = true;
    pickRow(0);
    app->advance(SessionSlideIn::LOAD_DELAY_MS);
    EXPECT_EQ(editor->asked, 1);
    EXPECT_EQ(editor->opened.size(), 1u);
    editor->answerContinue = true;
    pickRow(0);
    app->advance(SessionSlideIn::LOAD_DELAY_MS);
    EXPECT_EQ(editor->asked, 2);
    ASSERT_EQ(editor->opened.size(), 2u);
    EXPECT_EQ(editor->opened[1].second, "week/a.drl");
    // The recorder cleared unsaved when it was handed the last drill, so this pick goes straight
    // through and asked stays at 2.
    pickRow(1);
    app->advance(SessionSlideIn::LOAD_DELAY_MS);
    EXPECT_EQ(editor->asked, 2);
    EXPECT_EQ(editor->opened.size(), 3u);
}

TEST_F(SessionSection, ARefusedDrillPathIsNeverRead) {
    // One path climbs out of the store folder, the other has the wrong extension; both are refused
    // before the wait view appears.
    section->loadSession(session("Hostile", {"../outside.drl", "week/a.txt"}));
    for (std::size_t row = 0; row < 2; ++row) {
        pickRow(row);
        // The full delay is still run, so a load that had been scheduled anyway would show up in
        // opened.
        app->advance(SessionSlideIn::LOAD_DELAY_MS);
    }
    EXPECT_TRUE(editor->opened.empty());
    EXPECT_TRUE(mask.empty()) << "nothing to wait for";
    EXPECT_TRUE(traced("Refused drill path: ../outside.drl"));
}

TEST_F(SessionSection, ExportWithoutARegisteredPlannerWritesOneLineAndHidesTheWaitView) {
    section->loadSession(session("Tuesday", {"week/a.drl"}));
    // Loading the session writes a trace of its own, so the count below starts from an empty list.
    traces.clear();
    clickOn(*section->sessionHeader()->exportButton());
    // The whole list is compared, which proves that the view is hidden once and after it was
    // shown, even though no planner opens.
    EXPECT_EQ(mask, (std::vector<std::string>{"spinner shown: Starting Session Planner", "hidden"}));
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const auto& l) { return l.find("No screen registered") != std::string::npos; }),
              1);
}

} // namespace

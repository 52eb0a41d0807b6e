/*
 * Runs the session loader one timer tick at a time over a temporary library and checks its step,
 * the wait mask, the continue callback and the model after chosen ticks. The fixture records mask
 * calls and toasts, so a test writes files or scripted store replies, calls load(), moves the
 * clock with tick() and reads what was recorded. The running loader is program-wide state and not
 * the fixture's: while one runs, load() gives null, so it has to be ticked to its end before the
 * next.
 */
#include "../PopupStage.h"
#include "SessionLibrary.h"
#include "common/ui/Shell.h"
#include "popups/sessionPlanner/SessionLoader.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/alerts/MissingDrillsInSessionAlert.h"
#include "utils/Error.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

namespace {

using popups::sessionPlanner::SessionLoader;
using popups::sessionPlanner::SessionModel;
using popups::sessionPlanner::alerts::MissingDrillsInSessionAlert;
using Step = SessionLoader::Step;

using session_test::Notices;

struct SessionLoaderTest : popuptest::PopupStage {
    session_test::SessionLibrary lib;
    std::shared_ptr<Notices> notices = std::make_shared<Notices>();
    std::vector<std::string> masks; // "shown: <text>" and "hidden"
    std::shared_ptr<SessionModel> model = SessionModel::create();
    int continued = 0;

    // Declared last, so it is destroyed before masks, which the mask hooks write to through this.
    std::vector<testsupport::ScopedHook> hooks;

    SessionLoaderTest() {
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, notices));
        hooks.emplace_back(common::ui::Shell::showAsyncMask, [this](bool, const std::optional<std::string>& text) {
            masks.push_back("shown: " + text.value_or(""));
        });
        hooks.emplace_back(common::ui::Shell::hideAsyncMask, [this] { masks.push_back("hidden"); });
        // A load that is refused or declined must leave this name; a finished one turns it into
        // "Loaded".
        model->name = "Before";
    }
    ~SessionLoaderTest() override {
        // Ticks a loader left behind by a test to its end while the hooks still stand, since its
        // mask calls land in this fixture. The bound of 200 keeps one that never ends from hanging
        // the run.
        for (int i = 0; i < 200 && SessionLoader::running(); ++i) app->advance(SessionLoader::TICK_MS);
        tick(2); // the "exit" tick stops the timer
        hooks.clear();
    }
    std::shared_ptr<SessionLoader> load(const std::string& path) {
        return SessionLoader::start(model, [this] { ++continued; }, path);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) app->advance(SessionLoader::TICK_MS);
    }
    // The paths go into the XML unescaped, so a name with a quote, & or < would break the text.
    std::string session(const std::vector<std::string>& drills) const {
        std::string text = R"(<session name="Loaded" layout="2" version="2">)";
        for (const auto& d : drills) text += "<drill path=\"" + d + "\"/>";
        return text + R"(<notes><training date="1/Jan/2025"/></notes></session>)";
    }
};

TEST_F(SessionLoaderTest, ACompleteSessionStepByStep) {
    lib.putDrillWithPreview("a.drl");
    lib.putSession("A/x.ses", session({"a.drl"}));
    const auto loader = load("A/x.ses");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(masks, std::vector<std::string>{"shown: Please wait..\n\nLoading Session"});
    struct Row {
        int tick;
        Step step;
        int continued;
        std::size_t masks;
    };
    // Ticks count from the load, and the loop advances by the difference: the row for 4 runs 3
    // ticks after the row for 1. The callback comes on tick 6, one tick before the mask goes.
    const std::vector<Row> rows{{1, Step::Delay2, 0, 1}, {4, Step::Next, 0, 1},    {5, Step::Success, 0, 1},
                                {6, Step::Cont, 1, 1},   {7, Step::Exit, 1, 2},    {8, Step::Exit, 1, 2}};
    int at = 0;
    for (const auto& row : rows) {
        tick(row.tick - at);
        at = row.tick;
        SCOPED_TRACE(row.tick);
        EXPECT_EQ(loader->step(), row.step);
        EXPECT_EQ(continued, row.continued);
        EXPECT_EQ(masks.size(), row.masks);
    }
    EXPECT_EQ(masks.back(), "hidden");
    EXPECT_FALSE(SessionLoader::running());
    EXPECT_EQ(model->name, "Loaded");
    ASSERT_EQ(model->drillVOModels.size(), 1u);
    EXPECT_NE(model->drillVOModels[0]->drillData, nullptr);
}

TEST_F(SessionLoaderTest, MissingDrillsAnsweredYesGoesOnWithoutThemAndNoLeavesTheModel) {
    lib.putDrillWithPreview("a.drl");
    lib.putSession("x.ses", session({"a.drl", "gone.drl"}));
    // No comes first because both rounds share the model: after Yes its name would no longer be
    // "Before".
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const auto loader = load("x.ses");
        tick(6);
        ASSERT_EQ(loader->step(), Step::ErrorWait);
        ASSERT_NE(loader->alert(), nullptr);
        EXPECT_EQ(popups().currentPopup(), loader->alert());
        EXPECT_EQ(masks.back(), "hidden");
        // Enter (13) answers Yes and Escape (27) answers No.
        key(yes ? 13 : 27);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        tick(2);
        EXPECT_EQ(continued, yes ? 1 : 0);
        EXPECT_EQ(model->name, yes ? "Loaded" : "Before");
        tick(1);
        EXPECT_FALSE(SessionLoader::running());
    }
    ASSERT_EQ(model->drillVOModels.size(), 1u);
    EXPECT_EQ(model->drillVOModels[0]->path, "a.drl");
}

TEST_F(SessionLoaderTest, ARefusedTextNamesTheFileAndLeavesTheModel) {
    // A scripted reply skips the store's own check, so this well-formed XML gets as far as the
    // loader and has to be refused there.
    lib.sessions->replies["bad.ses"] =
        R"(<session version="2"><notes><training><objective><b/></objective></training></notes></session>)";
    const auto loader = load("bad.ses");
    tick(5);
    EXPECT_EQ(loader->step(), Step::Exit);
    EXPECT_EQ(masks.back(), "hidden");
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0].find("File Error: bad.ses is empty or corrupt"), 0u) << notices->shown[0];
    EXPECT_EQ(model->name, "Before");
    tick(3);
    EXPECT_EQ(notices->shown.size(), 1u) << "read once, not every tick";
    EXPECT_EQ(continued, 0);
}

TEST_F(SessionLoaderTest, AStoreThatCannotReadEndsTheLoaderQuietly) {
    lib.sessions->replies["gone.ses"] = std::nullopt;
    const auto loader = load("gone.ses");
    tick(8);
    EXPECT_FALSE(SessionLoader::running());
    EXPECT_EQ(masks.back(), "hidden");
    EXPECT_EQ(model->name, "Before");
    EXPECT_EQ(continued, 0);
}

TEST_F(SessionLoaderTest, OneLoaderAtATime) {
    lib.putSession("x.ses", session({}));
    // The returned pointer is dropped at once, yet continued reaches 1 below: the loader lives on
    // without its caller.
    ASSERT_NE(load("x.ses"), nullptr);
    EXPECT_EQ(load("x.ses"), nullptr);
    EXPECT_EQ(traced("a session is loading, ignored"), 1u);
    tick(8);
    EXPECT_EQ(continued, 1);
    EXPECT_NE(load("x.ses"), nullptr) << "a new request once the first has ended";
}

TEST_F(SessionLoaderTest, DrillsAnsweredLaterOrNeverDoNotHangTheProgram) {
    lib.putDrillWithPreview("late.drl");
    lib.putDrillWithPreview("never.drl");
    lib.drills->deferred = {"late.drl", "never.drl"};
    lib.putSession("x.ses", session({"late.drl"}));
    auto loader = load("x.ses");
    tick(5);
    EXPECT_EQ(loader->step(), Step::Loading);
    const auto frames = app->frameCount();
    tick(3);
    EXPECT_GT(app->frameCount(), frames) << "frames are drawn while the drill loads";
    EXPECT_EQ(continued, 0);
    lib.drills->answer("late.drl");
    tick(3);
    EXPECT_EQ(continued, 1);
    ASSERT_EQ(model->drillVOModels.size(), 1u);
    EXPECT_NE(model->drillVOModels[0]->drillData, nullptr);
    // Lets the first loader end; otherwise load("y.ses") would give null.
    tick(2);

    lib.putSession("y.ses", session({"never.drl"}));
    loader = load("y.ses");
    // Stops 2 ticks short of the wait limit, counted from tick 5, and the next call goes 2 ticks
    // past it. The callback has to come in between, so the limit is checked from both sides
    // without fixing the exact tick.
    tick(5 + SessionLoader::LOAD_WAIT_MS / SessionLoader::TICK_MS - 2);
    EXPECT_EQ(continued, 1);
    tick(4);
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(traced("no answer for drill: never.drl"), 1u);
}

TEST_F(SessionLoaderTest, HostilePathsAreMissingAndTouchNothing) {
    // These files really exist, so a row in the missing list comes from how the path is written
    // and not from an absent file. "../outside.drl", for example, would lead from Drills to this
    // one.
    const std::string outside = lib.put("outside.drl", "canary");
    const std::string absolute = lib.put("Drills/abs.drl", "canary");
    lib.put("Drills/notes.txt", "canary");
    lib.put("Drills/a\\b.drl", "canary");
    const auto before = drill_test::mtimeOf(outside);
    const std::vector<std::string> hostile{"../outside.drl", absolute, "a\\b.drl", "notes.txt", "Drills/../../outside.drl"};
    lib.putSession("x.ses", session(hostile));
    const auto loader = load("x.ses");
    tick(6);
    ASSERT_NE(loader->alert(), nullptr);
    const auto& rows = loader->alert()->missingDrillsList()->_listItems;
    ASSERT_EQ(rows.size(), hostile.size());
    // Compares order and spelling as well: the paths come back just as the session wrote them.
    EXPECT_EQ(model->verifyDrills(session(hostile)), hostile);
    key(13);
    tick(3);
    EXPECT_TRUE(model->drillVOModels.empty());
    EXPECT_EQ(drill_test::readText(outside), "canary");
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(outside), before));
    EXPECT_FALSE(std::filesystem::exists(lib.cacheFolder() + "/outside_Color.png"));
}

} // namespace

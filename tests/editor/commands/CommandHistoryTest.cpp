/*
 * Drives CommandHistory with commands that write down their own calls, then covers composite
 * commands and the base class whose operations throw. A Recorder appends to a journal vector owned
 * by the test, so the order of its lines is the order of the calls. Listeners on the CHANGE event
 * count notifications, which separates a step that did nothing from one that moved the history.
 * The composite test also collects trace lines through a sink that lives for one inner block.
 */
#include "editor/commands/CommandHistory.h"
#include "editor/commands/MultiplexCommand.h"

#include "platform/Error.h"
#include "platform/Event.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using editor::commands::Command;
using editor::commands::CommandHistory;
using editor::commands::MultiplexCommand;

namespace {

// Writes what happens to it into a shared journal.
class Recorder : public Command {
public:
    // The parameter hides the member of the same name, so std::move takes the argument. The
    // journal is kept by reference and has to outlive the command.
    Recorder(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    std::string toString() const override { return name; }
    void commit() override {
        // Throws before the journal line is written, so a failed commit leaves no entry behind.
        if (failCommit) throw std::runtime_error("commit failed");
        journal.push_back("commit " + name);
    }
    void rollback() override {
        if (failRollback) throw std::runtime_error("rollback failed");
        journal.push_back("rollback " + name);
    }
    void dispose() override { journal.push_back("dispose " + name); }

    std::string name;
    std::vector<std::string>& journal;
    bool failCommit = false;
    bool failRollback = false;
};

// What the history shows after a run of steps. The index is that of the last command in effect, -1
// when there is none, and changeEvents counts the notifications heard.
struct Counts {
    int size, index;
    bool undos, redos, changes;
    int changeEvents;
};

} // namespace

TEST(CommandHistoryTest, SequencesKeepIndexFlagsAndChangeEvents) {
    struct Case {
        std::string steps; // c = commit, u = undo, r = redo, x = clear, z = resetChanges
        Counts expected;
        std::vector<std::string> disposed;
    };
    // Tracing "cccuuc": three commits give size 3 and index 2, two undos bring the index to 0, and
    // the last commit drops the two undone commands before appending, so size is 2, index 1 and
    // six events were heard. An undo or redo with nowhere to go raises no event ("u", "ccr"),
    // while resetChanges raises one even on an empty history ("z"). In "ccux" the three events
    // come from the commits and the undo; clear adds none, yet disposes both commands, the undone
    // one included.
    const std::vector<Case> cases = {
        {"", {0, -1, false, false, false, 0}, {}},
        {"u", {0, -1, false, false, false, 0}, {}},
        {"c", {1, 0, true, false, true, 1}, {}},
        {"ccc", {3, 2, true, false, true, 3}, {}},
        {"cccuu", {3, 0, true, true, true, 5}, {}},
        {"cccuuc", {2, 1, true, false, true, 6}, {}}, // the two cut off are not disposed
        {"cuc", {1, 0, true, false, true, 3}, {}},
        {"cu", {1, -1, false, true, true, 2}, {}},
        {"cur", {1, 0, true, false, true, 3}, {}},
        {"ccr", {2, 1, true, false, true, 2}, {}},
        {"z", {0, -1, false, false, false, 1}, {}},
        {"cz", {1, 0, true, false, false, 2}, {}},
        {"ccux", {0, -1, false, false, true, 3}, {"dispose c1", "dispose c2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> journal;
        CommandHistory history;
        int changes = 0;
        history.addEventListener(platform::Event::CHANGE, [&changes] { ++changes; });
        int made = 0;
        std::vector<std::shared_ptr<Command>> keep;
        for (char step : c.steps) {
            if (step == 'c') {
                // Commands are numbered from c1 in the order they are made, which is how the
                // disposed lists name them.
                keep.push_back(std::make_shared<Recorder>("c" + std::to_string(++made), journal));
                history.commit(keep.back());
            } else if (step == 'u') history.undo();
            else if (step == 'r') history.redo();
            else if (step == 'x') history.clear();
            else if (step == 'z') history.resetChanges();
        }
        // The cast is required because brace initialisation refuses to narrow size_t to int.
        const Counts got{int(history.get_history().size()), history.get_currentIndex(), history.get_hasUndos(),
                         history.get_hasRedos(), history.get_hasChanges(), changes};
        EXPECT_EQ(got.size, c.expected.size) << c.steps;
        EXPECT_EQ(got.index, c.expected.index) << c.steps;
        EXPECT_EQ(got.undos, c.expected.undos) << c.steps;
        EXPECT_EQ(got.redos, c.expected.redos) << c.steps;
        EXPECT_EQ(got.changes, c.expected.changes) << c.steps;
        EXPECT_EQ(got.changeEvents, c.expected.changeEvents) << c.steps;
        std::vector<std::string> disposed;
        // With position 0, rfind matches at the start of the line only, so commit and rollback
        // entries are passed over.
        for (const auto& line : journal)
            if (line.rfind("dispose", 0) == 0) disposed.push_back(line);
        EXPECT_EQ(disposed, c.disposed) << c.steps;
    }
}

TEST(CommandHistoryTest, AFailingCommitIsNotRecordedAndAFailingRollbackStaysInEffect) {
    std::vector<std::string> journal;
    CommandHistory history;
    int changes = 0;
    history.addEventListener(platform::Event::CHANGE, [&changes] { ++changes; });
    const auto bad = std::make_shared<Recorder>("bad", journal);
    bad->failCommit = true;
    EXPECT_THROW(history.commit(bad), std::runtime_error);
    EXPECT_TRUE(history.get_history().empty());
    EXPECT_FALSE(history.get_hasChanges());
    EXPECT_EQ(changes, 0);

    // This commit succeeds and raises the single event counted below. The undo then throws, so the
    // index stays at 0 and no second event follows.
    const auto stuck = std::make_shared<Recorder>("stuck", journal);
    stuck->failRollback = true;
    history.commit(stuck);
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_EQ(history.get_currentIndex(), 0);
    EXPECT_EQ(changes, 1);
}

TEST(CommandHistoryTest, CompositesRunTheirPartsFirstToLastBothWaysAndTraceTheirName) {
    std::vector<std::string> journal;
    std::vector<std::string> trace;
    auto part = [&journal](const char* n) { return std::make_shared<Recorder>(n, journal); };
    {
        const auto sink = testsupport::scopedTraceSink([&trace](const std::string& line) { trace.push_back(line); });
        const auto unnamed = std::make_shared<MultiplexCommand>(std::vector<std::shared_ptr<Command>>{part("a"), part("b")});
        EXPECT_EQ(unnamed->toString(), "a, b");
        EXPECT_EQ(MultiplexCommand({}).toString(), "");
        const auto named = std::make_shared<MultiplexCommand>(std::vector<std::shared_ptr<Command>>{part("a"), part("b")},
                                                              "Delete Selected Objects");
        CommandHistory history;
        // Of these four steps only undo and redo leave a trace line, which is why two are
        // expected. The journal gets a pair of lines from each of the first three and nothing from
        // clear.
        history.commit(named);
        history.undo();
        history.redo();
        history.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"commit a", "commit b", "rollback a", "rollback b", "commit a",
                                                 "commit b"})); // parts are not disposed
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NE(trace[0].find("UNDO: Delete Selected Objects"), std::string::npos);
    EXPECT_NE(trace[1].find("REDO: Delete Selected Objects"), std::string::npos);
}

TEST(CommandTest, TheBaseOperationsFailAtOnce) {
    Command base;
    EXPECT_EQ(base.toString(), "Command");
    for (auto op : {&Command::commit, &Command::rollback, &Command::dispose}) {
        try {
            (base.*op)();
            // Reached only when the operation returned normally. The failure is not fatal, so the
            // remaining operations are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), "Not Implemented");
        }
    }
}

/*
 * Checks how Moves plans the moves made on both sides: which would put a folder inside itself,
 * which side's moves go first, and where a local folder lies in the cloud. Each test fills a Moves
 * through plan, which hands over the cloud's moves one by one and this device's moves as one list.
 * Tests about the order of phases first play a finished session: set the phase, call sessionEnded
 * with its outcome, then sessionReset, and only then plan the next one. The reset drops the
 * planned moves but keeps that outcome, which cloudMovesFirst relies on.
 */
#include "sync/Moves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using utils::moves::Moves;

namespace {

// A move the cloud made, to repeat here: from `from` to `to`.
struct Local {
    std::string from, to;
    std::int64_t id;
    bool folder = true;
};
// A move made here, to repeat in the cloud.
struct Cloud {
    // Empty for a move whose origin is not known; such a move is not taken for one into itself.
    std::optional<std::string> from;
    std::string to;
    std::int64_t id;
    bool folder = true;
};

utils::CloudMoveActionPtr cloudMove(const Cloud& c) {
    return std::make_shared<utils::CloudMoveAction>(
        utils::CloudMoveAction{1, false, c.folder, utils::FileSystemCloudAction::NONE, c.from, c.to, c.from, c.id});
}

void plan(Moves& moves, const std::vector<Local>& local, const std::vector<Cloud>& cloud) {
    for (const auto& l : local)
        moves.addLocalMove(std::make_shared<utils::LocalMoveCloudItem>(
            utils::LocalMoveCloudItem{1, 1, l.from, l.folder, l.to, l.id}));
    utils::moves::CloudMoves actions;
    for (const auto& c : cloud) actions.push_back(cloudMove(c));
    moves.setMoveActions(actions);
}

TEST(Moves, AFolderMovedHereIntoOneTheCloudMovedIntoItIsUndone) {
    struct Case {
        const char* name;
        std::vector<Local> local;
        Cloud move;
        std::vector<std::int64_t> cyclic;
        bool intoItself;
    };
    // The target is read with the cloud's own moves applied. In the first case F now lies at X/F
    // there, so moving X to F/X would put it at X/F/X, inside itself. In the third, X is at Y/X
    // and the target becomes Y/X/F/X, again inside. In the fourth, X has left for Y/X, so X/F/X is
    // outside it.
    const Case cases[] = {
        {"X into F here, F into X there", {{"F", "X/F", 2}}, {"X", "F/X", 1}, {}, true},
        {"F moved elsewhere there", {{"F", "Z/F", 2}}, {"X", "F/X", 1}, {}, false},
        {"X moved there as well, F into its new place", {{"X", "Y/X", 1}, {"F", "Y/X/F", 2}}, {"X", "F/X", 1}, {},
         true},
        {"F into X's old place, X moved away there", {{"X", "Y/X", 1}, {"F", "X/F", 2}}, {"X", "F/X", 1}, {}, false},
        {"a document", {{"F", "X/F", 2}}, {"X", "F/X", 1, false}, {}, false},
        {"a move without an origin", {{"F", "X/F", 2}}, {std::nullopt, "F/X", 1}, {}, false},
        {"a cycle the cloud's folders close", {}, {"X", "F/X", 1}, {1}, true},
        {"another move's cycle", {}, {"X", "F/X", 1}, {3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Moves moves;
        plan(moves, c.local, {});
        // A cycle is noted by the move's id: id 3 leaves the tested move, id 1, as it was.
        for (const auto id : c.cyclic) moves.closesACycle(id);
        EXPECT_EQ(moves.intoItselfInTheCloud(*cloudMove(c.move)), c.intoItself);
    }
}

TEST(Moves, CloudMovesWaitForTheLocalMoveOfTheFolderTheyLandIn) {
    struct Case {
        const char* name;
        std::vector<Local> local;
        std::vector<Cloud> cloud;
        bool stalled;   // the last session ran the local moves and got nowhere
        bool cloudFirst;
    };
    // A cloud move into F has to wait while F is still to become G here, and one such move holds
    // back the others too. Only a folder's move counts, so F.drl does not. After local moves that
    // got nowhere the same plan goes the other way, or both sides would wait for ever.
    const Case cases[] = {
        {"no cloud move", {{"F", "G", 2}}, {}, true, false},
        {"landing elsewhere", {{"F", "G", 2}}, {{"a.drl", "H/a.drl", 5, false}}, false, true},
        {"landing in a folder the cloud moved", {{"F", "G", 2}}, {{"a.drl", "F/a.drl", 5, false}}, false, false},
        {"only a document moved there", {{"F.drl", "G.drl", 2, false}}, {{"a", "F.drl/a", 5}}, false, true},
        {"landing there after local moves that got nowhere", {{"F", "G", 2}}, {{"a.drl", "F/a.drl", 5, false}}, true,
         true},
        {"landing in a folder moved into the moved one", {{"F", "X/F", 2}}, {{"X", "F/X", 1}}, false, true},
        {"one of two landing there", {{"F", "G", 2}}, {{"a.drl", "H/a.drl", 5, false}, {"b.drl", "F/b.drl", 6, false}},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Moves moves;
        moves.setLocalMovePhase(true);
        moves.sessionEnded(c.stalled);
        // The reset comes before the plan because it clears the moves; the outcome given just
        // above has to outlive it.
        moves.sessionReset();
        plan(moves, c.local, c.cloud);
        EXPECT_EQ(moves.cloudMovesFirst(), c.cloudFirst);
    }
}

TEST(Moves, APhaseThatGotNowhereLetsTheOtherGoFirst) {
    struct Case {
        const char* name;
        bool cloudPhase;  // the last session ran the cloud moves, else the local moves
        bool stalled;     // and got nowhere
        std::vector<Local> local;
        bool cloudFirst;
    };
    // A document moved into a folder the cloud lost waits for it, while the cloud's rename waits behind it.
    const std::vector<Cloud> cloud = {{"s.ses", "F1/s.ses", 5, false}};
    // The document lands in F1 while the local move starts at F3/F1, so nothing makes it wait and
    // the cloud's moves go first by default. Only a cloud phase that got nowhere turns this round,
    // and only when there is a local move to run instead.
    const Case cases[] = {
        {"cloud moves that got somewhere", true, false, {{"F3/F1", "F3/F2", 8}}, true},
        {"cloud moves that got nowhere", true, true, {{"F3/F1", "F3/F2", 8}}, false},
        {"cloud moves that got nowhere, no local move", true, true, {}, true},
        {"local moves that got nowhere", false, true, {{"F3/F1", "F3/F2", 8}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Moves moves;
        moves.setCloudMovePhase(c.cloudPhase);
        moves.setLocalMovePhase(!c.cloudPhase);
        moves.sessionEnded(c.stalled);
        moves.sessionReset();
        plan(moves, c.local, cloud);
        EXPECT_EQ(moves.cloudMovesFirst(), c.cloudFirst);
        // Two phases in a row that got nowhere alternate, so neither waits for good behind the other.
        moves.setCloudMovePhase(moves.cloudMovesFirst());
        moves.setLocalMovePhase(!moves.cloudMovesFirst());
        moves.sessionEnded(true);
        moves.sessionReset();
        plan(moves, c.local, cloud);
        // With no local move there is no other phase to change to, so that case is left out.
        if (!c.local.empty()) EXPECT_EQ(moves.cloudMovesFirst(), !c.cloudFirst);
    }
}

TEST(Moves, AFolderIsFoundInTheCloudThroughTheLongestMoveAboveIt) {
    Moves moves;
    // The cloud moved A to B and A/C to D; this device moved E to F/E, not sent yet; G/x.drl is no folder.
    plan(moves, {{"A", "B", 1}, {"A/C", "D", 2}, {"G/x.drl", "H/x.drl", 3, false}}, {{"E", "F/E", 4}});
    // A/C/K lies under both A and A/C; the longer one wins and gives D/K, not B/C/K. AB only
    // shares letters with A and stays. F/E/K goes back to E/K, because the cloud has not yet heard
    // of the move from E to F/E.
    const std::pair<const char*, const char*> cases[] = {
        {"A", "B"},       {"A/K", "B/K"}, {"A/C", "D"}, {"A/C/K", "D/K"}, {"AB", "AB"},
        {"F/E/K", "E/K"}, {"F", "F"},     {"G/x.drl", "G/x.drl"},         {"", ""},
    };
    for (const auto& [local, cloud] : cases) EXPECT_EQ(moves.cloudPathOfLocalFolder(local), cloud) << local;
}

TEST(Moves, ASessionStartsWithNoMovesButKeepsTheFoldersThisDeviceMoved) {
    Moves moves;
    EXPECT_FALSE(moves.workLeft());
    const std::pair<const char*, void (*)(Moves&)> leaves[] = {
        {"a cloud move", [](Moves& m) { plan(m, {}, {{"a.drl", "b.drl", 1, false}}); }},
        {"a local move", [](Moves& m) { plan(m, {{"a.drl", "b.drl", 1, false}}, {}); }},
        {"a move missing", [](Moves& m) { m.moveMissing(); }},
        {"a move undone", [](Moves& m) { m.movedBack(); }},
        {"a download held back", [](Moves& m) { m.downloadHeldBack(); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        // Noted again in each round, so every reset has both a cycle to forget and an own move to
        // keep.
        moves.ownFolderMoved(7, 100);
        moves.closesACycle(1);
        leave(moves);
        EXPECT_TRUE(moves.workLeft());
        moves.sessionReset();
        EXPECT_FALSE(moves.workLeft());
        EXPECT_EQ(moves.movesMissing() + moves.movesBack() + moves.downloadLocalMoves(), 0);
        // The same move would be into itself while the cycle noted for id 1 stands, so false shows
        // that the reset dropped it.
        EXPECT_FALSE(moves.intoItselfInTheCloud(*cloudMove({"X", "F/X", 1})));
        EXPECT_TRUE(moves.isOwnFolderMove(7, 100));
    }
    // Folder id and time must both match.
    EXPECT_FALSE(moves.isOwnFolderMove(7, 101));
    EXPECT_FALSE(moves.isOwnFolderMove(8, 100));
    moves.ownFolderMoved(7, 120);   // moved again: only the later move's time stamps what is below
    EXPECT_FALSE(moves.isOwnFolderMove(7, 100));
    EXPECT_TRUE(moves.isOwnFolderMove(7, 120));
}

} // namespace

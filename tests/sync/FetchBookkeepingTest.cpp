/*
 * Feeds hand-made cloud replies to a Bookkeeping and checks what it then says about each document
 * and about the next fetch. The first tests share one reply and ask about moves, the latest place
 * and changes still to be weighed. The later ones walk through a fetch's life: compareFullyIfDue
 * begins it, setAllChangesDecided gives its outcome and ended closes it. What one fetch leaves
 * behind is seen only after the next compareFullyIfDue, so the order of these calls matters.
 */
#include "sync/FetchBookkeeping.h"

#include "journal/CloudDatabase.h"
#include "sync/FileSystem.h"
#include "sync/IncrementalCloudItemInternalAction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using utils::fetch::Bookkeeping;
using Kind = utils::IncrementalCloudItemInternalAction;

namespace {

utils::IncrementalCloudItemPtr change(std::int64_t cloudId, std::int64_t time, const std::string& path, int action,
                                      bool folder = false) {
    auto c = std::make_shared<utils::IncrementalCloudItem>();
    c->cloudId = cloudId;
    c->cloudTimestamp = time;
    c->filePath = path;
    c->action = action;
    c->folder = folder;
    return c;
}

// A journal row last in step with the cloud at `synced`; the fields not set here keep their
// defaults.
utils::CloudFileRecord row(std::int64_t cloudId, std::int64_t synced, bool folder = false) {
    utils::CloudFileRecord r;
    r.cloudId = cloudId;
    r.cloudTimestamp = synced;
    r.folder = folder;
    return r;
}

// Document 7, in step at 100, listed out of order: moved into a at 110, its text changed there at 120, moved into b
// at 130. Document 9 only moved, twice. Folder 10's changes are no document's.
Bookkeeping& replied(Bookkeeping& book) {
    // The null entry at the end has to be passed over without harm.
    book.noteReply({change(7, 130, "b/x.drl", Kind::MODIFIED), change(7, 110, "a/x.drl", Kind::MODIFIED),
                    change(7, 120, "a/x.drl", Kind::MODIFIED), change(8, 200, "y.drl", Kind::ADDED),
                    change(9, 310, "d/z.drl", Kind::MODIFIED), change(9, 300, "c/z.drl", Kind::MODIFIED),
                    change(10, 150, "f", Kind::MODIFIED, true), nullptr});
    return book;
}

TEST(FetchBookkeeping, TheReplysChangesOfADocumentAreReadInTheOrderTheyWereMade) {
    Bookkeeping book;
    replied(book);
    struct Case {
        const char* name;
        std::int64_t cloudId;
        const char* origin;
        std::int64_t synced, cloud;
        bool onlyMoved;
        std::int64_t before;
    };
    // `before` is the latest change strictly between `synced` and `cloud`, or -1. For document 7,
    // 100 and 130 give 120, while 110 and 120 give -1, because the changes at both ends are left
    // out. A change that keeps the path, as the one at 120 does after 110, is an edit and not a
    // move.
    const Case cases[] = {
        {"a text change among the moves", 7, "x.drl", 100, 130, false, 120},
        {"only the moves after it", 7, "x.drl", 115, 130, true, 120},
        {"the last move is not the cloud's time", 7, "x.drl", 115, 131, false, 130},
        {"nothing between the times", 7, "x.drl", 110, 120, false, -1},
        {"an addition is no move", 8, "old.drl", 100, 200, false, -1},
        {"moved twice", 9, "z.drl", 250, 310, true, 300},
        {"moved onto its own place", 9, "d/z.drl", 305, 310, false, -1},
        {"a folder's changes", 10, "e", 100, 150, false, -1},
        {"not in the reply", 11, "w.drl", 0, 500, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(book.onlyMovedInTheReply(c.cloudId, c.origin, c.synced, c.cloud), c.onlyMoved);
        EXPECT_EQ(book.replyChangeBefore(c.cloudId, c.synced, c.cloud), c.before);
    }
}

// Where the cloud holds a document now, by the reply: its latest change's path, read in the order they were made.
TEST(FetchBookkeeping, TheReplysLatestChangeOfADocumentSaysWhereItIs) {
    Bookkeeping book;
    replied(book);
    // A second reply adds to the first: documents 7 to 9 must still be found. Document 12's
    // deletion is listed first but made last (410 after 400), so it has no place.
    book.noteReply({change(12, 410, "gone.drl", Kind::DELETED), change(12, 400, "gone.drl", Kind::ADDED)});
    const std::pair<std::int64_t, std::optional<std::string>> cases[] = {
        {7, "b/x.drl"}, {8, "y.drl"}, {9, "d/z.drl"}, {10, std::nullopt}, {11, std::nullopt}, {12, std::nullopt},
    };
    for (const auto& [cloudId, place] : cases) EXPECT_EQ(book.replyPlace(cloudId), place) << "document " << cloudId;
}

TEST(FetchBookkeeping, AChangeSinceTheSyncIsUnweighedUntilWeighedOrAllDecided) {
    Bookkeeping book;
    replied(book);
    EXPECT_TRUE(book.cloudChangeUnweighed(row(7, 100)));
    // Synced at 300, document 9 still has its change at 310 ahead of it.
    EXPECT_TRUE(book.cloudChangeUnweighed(row(9, 300)));
    EXPECT_FALSE(book.cloudChangeUnweighed(row(7, 130))) << "no change since the sync";
    EXPECT_FALSE(book.cloudChangeUnweighed(row(10, 100, true))) << "a folder";
    EXPECT_FALSE(book.cloudChangeUnweighed(row(11, 100))) << "not in the reply";
    EXPECT_FALSE(book.cloudChangeUnweighed(row(-1, 100))) << "no cloud id";
    // The row passed for document 7 stays the same, so only the mark set here can turn the answer;
    // document 9 keeps its own.
    book.weighed(7);
    EXPECT_FALSE(book.cloudChangeUnweighed(row(7, 100)));
    EXPECT_TRUE(book.cloudChangeUnweighed(row(9, 300)));
    book.setAllChangesDecided(true);
    EXPECT_FALSE(book.cloudChangeUnweighed(row(9, 300)));
}

// A reply handled for the stored time is spared only in a follow-up whose predecessor decided every change it got,
// and never by a full comparison.
TEST(FetchBookkeeping, AReplyIsSparedOnlyAfterAFetchThatDecidedAllInAFollowUp) {
    struct Case {
        const char* name;
        bool followUp, allDecided, fullComparison, askedAgain;
        bool spared;
    };
    const Case cases[] = {
        {"follow-up after a fetch that decided all", true, true, false, false, true},
        {"no follow-up", false, true, false, false, false},
        {"changes left undecided", true, false, false, false, false},
        {"a full comparison due", true, true, true, false, false},
        {"asked for again", true, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bookkeeping book;
        book.setFollowUpSession(c.followUp);
        // This call begins the earlier fetch and ended closes it. The requests made after that
        // bear on the fetch begun by the second call, which is the one asked about sparing.
        book.compareFullyIfDue();
        book.setAllChangesDecided(c.allDecided);
        book.ended();
        if (c.askedAgain) book.askAgain();
        if (c.fullComparison) book.planFullComparison();
        book.compareFullyIfDue();
        EXPECT_EQ(book.comparingFully(), c.fullComparison);
        for (const auto reply : {Bookkeeping::List::Folders, Bookkeeping::List::Drills, Bookkeeping::List::Sessions})
            EXPECT_EQ(book.spares(reply), c.spared);
    }
}

TEST(FetchBookkeeping, AFullComparisonStaysDueUntilAFetchDecidedAll) {
    Bookkeeping book;
    book.planFullComparison();
    book.compareFullyIfDue();
    book.setAllChangesDecided(false);
    book.ended();
    // The end of the fetch stops the comparison under way but not the need for one, since changes
    // were left undecided.
    EXPECT_FALSE(book.comparingFully());
    book.compareFullyIfDue();
    EXPECT_TRUE(book.comparingFully()) << "still due";
    book.setAllChangesDecided(true);
    book.ended();
    book.compareFullyIfDue();
    EXPECT_FALSE(book.comparingFully());
}

} // namespace

/*
 * Checks that renames and moves made by the store are queued for listeners until delivery, and
 * that a finished move can be applied to other paths.
 */
#include "StoreFixture.h"

#include "documentstore/ItemMoves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using store_test::DocumentStoreTest;

// The store announces each rename and move it makes, on the main thread, for what shows a document to follow it.
TEST_F(DocumentStoreTest, RenamesAndMovesAreAnnouncedOnceMade) {
    std::vector<std::string> heard;
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // ends.
    const int id = utils::ItemMoves::listen([&](const utils::ItemMoves::Move& m) {
        heard.push_back(m.root + ": " + m.from + " -> " + m.to + (m.folder ? " (folder)" : ""));
    });
    put("A/x.drl");
    folder("B");
    ASSERT_TRUE(store->renameItem("A/x.drl", "y.drl"));
    ASSERT_TRUE(store->moveItem("A", "B"));
    // A failed rename announces nothing, so just two entries are expected.
    EXPECT_FALSE(store->renameItem("B/A/missing.drl", "z.drl"));
    EXPECT_TRUE(heard.empty()) << "handed on at the main thread's next pass";
    utils::ItemMoves::deliver();
    utils::ItemMoves::unlisten(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"Drills: A/x.drl -> A/y.drl", "Drills: A -> B/A (folder)"}));
    const utils::ItemMoves::Move folder{"Drills", "A", "B/A", true};
    EXPECT_EQ(utils::ItemMoves::follow(folder, "A/y.drl"), "B/A/y.drl");
    // A path follows the folder only at a whole path part: "AB/y.drl" begins with "A" but does not
    // lie in it.
    EXPECT_EQ(utils::ItemMoves::follow(folder, "AB/y.drl"), "AB/y.drl");
    EXPECT_EQ(utils::ItemMoves::follow(folder, "A"), "B/A");
}

} // namespace

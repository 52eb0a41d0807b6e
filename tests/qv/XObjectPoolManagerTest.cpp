/*
 * Checks how a pool lends, takes back, grows and gives away shared objects. Each object's number
 * is its place in creation order, so the tests can tell from a value which object was lent and
 * when it was made. Counts of free, borrowed and total objects are compared after each group of
 * moves.
 */
#include "qv/pool/XObjectPoolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Pool = qv::pool::XObjectPoolManager<int>;

namespace {
// The counter is shared with the factory lambda, so it outlives this call and goes on numbering
// when the pool grows later. The second function hands its target back unchanged.
Pool makePool(int initial, int overflow, Pool::CleanupFunction cleanup = {}) {
    auto counter = std::make_shared<int>(0);
    return Pool([counter] { return std::make_shared<int>((*counter)++); },
                [](const auto&, const auto& target) { return target; }, initial, overflow, std::move(cleanup));
}
} // namespace

TEST(XObjectPoolManager, GrowsByTheOverflowWhenEmpty) {
    auto pool = makePool(4, 2);
    EXPECT_EQ(pool.numFreeObjects(), 4);
    EXPECT_EQ(pool.numberOfBorrowedObjects(), 0);
    std::vector<std::shared_ptr<int>> lent;
    for (int i = 0; i < 5; ++i) lent.push_back(pool.borrowObject());
    EXPECT_EQ(pool.numberOfBorrowedObjects(), 5);
    EXPECT_EQ(pool.numFreeObjects(), 1);
    // Four objects were made at first; the fifth loan adds two, giving 6 in total, 5 lent and 1
    // free.
    EXPECT_EQ(pool.totalNumberOfObjects(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*lent[size_t(i)], i); // creation order

    // With both sizes zero a loan must still succeed, so the pool grows by one.
    auto none = makePool(0, 0);
    EXPECT_TRUE(none.borrowObject());
    EXPECT_EQ(none.totalNumberOfObjects(), 1);
}

TEST(XObjectPoolManager, ReturnedObjectsComeBackInReturnOrderAfterTheWaitingOnes) {
    auto pool = makePool(4, 2);
    auto a = pool.borrowObject(), b = pool.borrowObject(), c = pool.borrowObject();
    pool.returnObject(c);
    pool.returnObject(a);
    pool.returnObject(b);
    pool.returnObject(b); // twice: ignored
    // One object was never lent and three came back, making 4; counting the repeated return would
    // give 5.
    EXPECT_EQ(pool.numFreeObjects(), 4);
    EXPECT_FALSE(pool.isObject(b));
    EXPECT_EQ(*pool.borrowObject(), 3); // still waiting in the current section
    EXPECT_EQ(pool.borrowObject(), c);
    EXPECT_EQ(pool.borrowObject(), a);
    EXPECT_EQ(pool.borrowObject(), b);
    EXPECT_TRUE(pool.isObject(b));
    EXPECT_EQ(pool.totalNumberOfObjects(), 4);
    pool.returnObject(std::make_shared<int>(99)); // never lent
    EXPECT_EQ(pool.totalNumberOfObjects(), 4);
}

TEST(XObjectPoolManager, HandsObjectsToAnotherPool) {
    auto from = makePool(2, 1);
    auto to = makePool(0, 1);
    auto x = from.borrowObject();
    // The object changes owner: the first pool's total drops from 2 to 1, and the second lends
    // that same pointer without making a new one.
    from.returnObjectTo(to, x);
    EXPECT_EQ(from.numberOfBorrowedObjects(), 0);
    EXPECT_EQ(from.totalNumberOfObjects(), 1);
    EXPECT_EQ(to.borrowObject(), x);
    EXPECT_TRUE(to.isObject(x));
}

TEST(XObjectPoolManager, CleanupSeesEveryObjectOnce) {
    std::vector<int> cleaned;
    auto pool = makePool(3, 2, [&](const std::shared_ptr<int>& o) { cleaned.push_back(*o); });
    auto a = pool.borrowObject();
    auto b = pool.borrowObject();
    pool.returnObject(a);
    pool.cleanup();
    // The cleanup order is left open by sorting. At this point 0 has been returned, 1 is still
    // lent and 2 was never lent, yet each must appear exactly once.
    std::sort(cleaned.begin(), cleaned.end());
    EXPECT_EQ(cleaned, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pool.numberOfBorrowedObjects(), 0);
    // Empty functions are refused at construction, before a loan could need them.
    EXPECT_THROW(Pool({}, {}, 1, 1), std::invalid_argument);
}

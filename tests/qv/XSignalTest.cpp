/*
 * Pins down what listeners may do to a signal, above all while it is firing, and which signals a
 * manager may clear. Listeners are known by the id that adding them returns, and a dispatch works
 * from the ids present when it began. The manager tests then check ownership: removing a signal
 * strips its listeners but leaves the object usable.
 */
#include "qv/signals/XSignalManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using qv::signals::XSignal;
using qv::signals::XSignalManager;

TEST(XSignal, IdsCountFromOneAndAreNeverReused) {
    XSignal<> signal;
    EXPECT_EQ(signal.addListener([] {}), 1);
    EXPECT_EQ(signal.addListener([] {}), 2);
    // Removing the highest id and then emptying the signal are the two cases where a count-based
    // id would start again; the next one must still be 3.
    signal.removeListener(2);
    signal.removeAllListeners();
    EXPECT_EQ(signal.addListener([] {}), 3);
}

TEST(XSignal, PassesEveryArgumentInOrder) {
    // Eight different types make a swapped or dropped argument show up in the joined string: 1, b,
    // 3, t, e, 6, 7, 8.
    XSignal<int, std::string, double, bool, char, long, unsigned, float> signal;
    std::string seen;
    signal.addListener([&](int a, std::string b, double c, bool d, char e, long f, unsigned g, float h) {
        seen = std::to_string(a) + b + std::to_string(int(c)) + (d ? "t" : "f") + e + std::to_string(f) +
               std::to_string(g) + std::to_string(int(h));
    });
    signal.fireSignal(1, "b", 3.0, true, 'e', 6L, 7u, 8.0f);
    EXPECT_EQ(seen, "1b3te678");
}

TEST(XSignal, DispatchWalksASnapshotOfTheIds) {
    XSignal<> signal;
    std::vector<std::string> calls;
    // The listeners capture these ids by reference, because the first one is added before the
    // second id exists.
    int32_t second = 0;
    int32_t self = 0;
    signal.addListener([&] {
        calls.push_back("first");
        signal.removeListener(second);
        signal.addListener([&] { calls.push_back("added"); });
    });
    second = signal.addListener([&] { calls.push_back("second"); });
    self = signal.addListener([&] {
        calls.push_back("self");
        signal.removeListener(self);
    });
    // The walk begins with ids 1, 2 and 3. The first listener removes 2, which is then skipped
    // although it was in the snapshot, and adds 4, which has to wait for the next dispatch.
    // Listener 3 removes itself while running.
    signal.fireSignal();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    // Now the walk covers 1 and 4. The first listener adds yet another, which again stays silent
    // in this round, so "added" appears once.
    signal.fireSignal();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(XSignal, RemoveAllListenersDuringADispatchStopsTheRest) {
    XSignal<int> signal;
    int calls = 0;
    signal.addListener([&](int) { ++calls; signal.removeAllListeners(); });
    signal.addListener([&](int) { ++calls; });
    // Both ids are in the snapshot, but the second is gone by its turn, so the count stops at 1.
    signal.fireSignal(1);
    EXPECT_EQ(calls, 1);
}

TEST(XSignal, AThrowingListenerEndsTheDispatchAndReachesTheCaller) {
    XSignal<> signal;
    int after = 0;
    signal.addListener([] { throw std::runtime_error("boom"); });
    signal.addListener([&] { ++after; });
    // The signal does not swallow the exception, so one failing listener keeps the later ones from
    // being called.
    EXPECT_THROW(signal.fireSignal(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(XSignal, UnknownIdsChangeNothing) {
    // Each signal numbers its own listeners: here a has only id 1, while b has 1 and 2.
    XSignal<> a, b;
    int calls = 0;
    a.addListener([&] { ++calls; });
    b.addListener([] {});
    b.addListener([] {});
    a.removeListener(2); // given by b, never by a
    a.removeListener(-1);
    a.fireSignal();
    EXPECT_EQ(calls, 1);
}

TEST(XSignalManager, RemovesOnlySignalsItMade) {
    XSignalManager mine, other;
    auto own = mine.createXSignal<int>();
    auto foreign = other.createXSignal<int>();
    int calls = 0;
    own->addListener([&](int) { ++calls; });
    foreign->addListener([&](int) { ++calls; });
    EXPECT_EQ(own->getParent(), &mine);
    EXPECT_TRUE(mine.isXSignal(own));
    EXPECT_FALSE(mine.isXSignal(foreign));

    // The foreign signal must keep its listener, which is why firing it raises the count to 1.
    mine.removeXSignal(foreign);
    foreign->fireSignal(1);
    EXPECT_EQ(calls, 1);

    mine.removeXSignal(own);
    EXPECT_FALSE(mine.isXSignal(own));
    // The removed signal has lost its listener, so firing it is harmless and the count stays at 1.
    own->fireSignal(1);
    EXPECT_EQ(calls, 1);
    // A removed signal still works for whoever holds it.
    own->addListener([&](int) { ++calls; });
    own->fireSignal(1);
    EXPECT_EQ(calls, 2);
}

TEST(XSignalManager, RemoveAllLeavesEverySignalEmpty) {
    XSignalManager manager;
    auto a = manager.createXSignal<>();
    auto b = manager.createXSignal<int, int>();
    int calls = 0;
    a->addListener([&] { ++calls; });
    b->addListener([&](int, int) { ++calls; });
    manager.removeAllXSignals();
    a->fireSignal();
    b->fireSignal(1, 2);
    EXPECT_EQ(calls, 0);
    // The manager forgets its signals as well as emptying them; the two pointers held here keep
    // the objects alive for the calls above.
    EXPECT_TRUE(manager.getXSignals().empty());
}

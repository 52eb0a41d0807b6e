#include "platform/EventLog.h"
#include "platform/FrameBroadcast.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "support/Box.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::Box;

namespace {

// stage > outer > inner > leaf
struct Tree {
    std::shared_ptr<Stage> stage = Stage::create(200, 100);
    std::shared_ptr<Box> outer = Box::create("outer");
    std::shared_ptr<Box> inner = Box::create("inner");
    std::shared_ptr<Box> leaf = Box::create("leaf");
    Tree() {
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(leaf);
    }
};

// Registers its three listeners as one table, as a long list's rows do.
struct TableRow : Sprite {
    PLATFORM_CLASS(TableRow)
    static std::shared_ptr<TableRow> create(std::string* log) {
        auto row = makeDisplayObject<TableRow>();
        row->log = log;
        return row;
    }
    std::string* log = nullptr;
    void onDown(Event&) { *log += "d"; }
    void onClick(Event&) { *log += "c"; }
    void onFrame(Event&) { *log += "f"; }

protected:
    TableRow() {
        static constexpr SelfListenerEntry own[] = {
            selfEntry<TableRow, &TableRow::onDown>(MouseEvent::MOUSE_DOWN),
            selfEntry<TableRow, &TableRow::onClick>(MouseEvent::CLICK),
            selfEntry<TableRow, &TableRow::onFrame>(Event::ENTER_FRAME),
        };
        addSelfListeners(own);
    }
};

} // namespace

TEST(EventDispatch, SelfListenerTableActsAsItsRegistrations) {
    std::string log;
    auto parent = Sprite::create();
    auto row = TableRow::create(&log);
    parent->addChild(row);
    // Asked about before anything made them: the table's types at the target phase only.
    EXPECT_TRUE(row->hasEventListener(MouseEvent::CLICK));
    EXPECT_FALSE(row->hasEventListener(MouseEvent::CLICK, true));
    EXPECT_FALSE(row->hasEventListener("keyDown"));
    EXPECT_TRUE(row->hearsUnbubbled(Event::ENTER_FRAME));
    EXPECT_FALSE(parent->willTrigger("keyDown"));
    // Its frame listener is enrolled like any other.
    FrameBroadcast::instance().broadcast([](const std::function<void()>& deliver) { deliver(); });
    EXPECT_EQ(log, "f");

    // Each case on a fresh row, then "mouseDown" and "click" sent to it.
    struct Case {
        const char* name;
        std::function<void(TableRow&, std::string&)> before;
        const char* expected;
    };
    const Case cases[] = {
        {"untouched", [](TableRow&, std::string&) {}, "dc"},
        // Added later: after the table's at the same priority, before it at a higher one.
        {"added later",
         [](TableRow& r, std::string& out) {
             r.addEventListener(MouseEvent::MOUSE_DOWN, listener(&r, "late", [&out] { out += "L"; }));
             r.addEventListener(MouseEvent::MOUSE_DOWN, listener(&r, "first", [&out] { out += "F"; }), false, 1);
         },
         "FdLc"},
        // The same identity again is no second registration; removing by it removes that one only.
        {"again and removed",
         [](TableRow& r, std::string&) {
             r.addEventListener(MouseEvent::MOUSE_DOWN, listener(&r, &TableRow::onDown));
             r.removeEventListener(MouseEvent::CLICK, listener(&r, &TableRow::onClick));
         },
         "d"},
        {"removed untouched",
         [](TableRow& r, std::string&) { r.removeEventListener(MouseEvent::MOUSE_DOWN, listener(&r, &TableRow::onDown)); },
         "c"},
        // A parent capturing the type hears it first; one that removes the row's listener stops it at once.
        {"parent captures",
         [](TableRow& r, std::string& out) {
             r.parent()->addEventListener(MouseEvent::MOUSE_DOWN, [&out] { out += "P"; }, true);
             r.parent()->addEventListener(MouseEvent::CLICK, [&r] {
                 r.removeEventListener(MouseEvent::CLICK, listener(&r, &TableRow::onClick));
             }, true);
         },
         "Pd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        auto box = Sprite::create();
        auto r = TableRow::create(&out);
        box->addChild(r);
        c.before(*r, out);
        r->dispatchEvent(Event(MouseEvent::MOUSE_DOWN, true));
        r->dispatchEvent(Event(MouseEvent::CLICK, true));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(EventDispatch, CaptureTargetBubbleAndCaptureNeverAtTarget) {
    Tree t;
    EventLog log;
    for (DisplayObject* o : {static_cast<DisplayObject*>(t.stage.get()), static_cast<DisplayObject*>(t.outer.get()),
                             static_cast<DisplayObject*>(t.inner.get()), static_cast<DisplayObject*>(t.leaf.get())})
        log.attach(*o, {"ping"});
    t.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(log.text(), "ping@stage phase=1, ping@outer phase=1, ping@inner phase=1, ping@leaf phase=2, "
                          "ping@inner phase=3, ping@outer phase=3, ping@stage phase=3");
    log.clear();
    t.leaf->dispatchEvent(Event("ping", false));
    EXPECT_EQ(log.text(), "ping@stage phase=1, ping@outer phase=1, ping@inner phase=1, ping@leaf phase=2");
}

TEST(EventDispatch, PriorityThenRegistrationOrderAndDeduplication) {
    EventDispatcher d;
    std::string order;
    auto a = listener(&d, "a", [&] { order += "a"; });
    d.addEventListener("x", a);
    d.addEventListener("x", listener(&d, "b", [&] { order += "b"; }), false, 5);
    // Another type's registrations among them, one with the same identity: an order and removals of their own.
    d.addEventListener("y", listener(&d, "b", [&] { order += "B"; }), false, -3);
    d.addEventListener("y", a, false, 7);
    d.addEventListener("x", listener(&d, "c", [&] { order += "c"; }), false, -1);
    d.addEventListener("x", listener(&d, "d", [&] { order += "d"; }));
    d.addEventListener("x", a, false, 100); // duplicate: ignored, priority unchanged
    d.removeEventListener("x", ListenerId{&d, "absent"});
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(order, "badc");
    d.removeEventListener("x", a);
    order.clear();
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(order, "bdc");
    order.clear();
    d.dispatchEvent(Event("y"));
    EXPECT_EQ(order, "aB");
    // The same identity as a capture listener is a separate registration.
    EXPECT_TRUE(d.hasEventListener("x"));
}

TEST(EventDispatch, ListenersAddedOrRemovedDuringDispatch) {
    Tree t;
    std::string order;
    ListenerId late;
    t.inner->addEventListener("ping", [&] {
        order += "inner ";
        // Not reached yet: runs for this event.
        t.stage->addEventListener("ping", [&] { order += "stage-late "; });
        // The object being processed: only from the next dispatch.
        late = t.inner->addEventListener("ping", [&] { order += "inner-late "; });
    });
    auto skipped = t.outer->addEventListener("ping", [&] { order += "outer-removed "; });
    t.leaf->addEventListener("ping", [&] {
        order += "leaf ";
        t.outer->removeEventListener("ping", skipped);
    });
    t.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(order, "leaf inner stage-late ");
}

TEST(EventDispatch, StopPropagationVersusImmediate) {
    struct Case {
        bool immediate;
        const char* expected;
    };
    for (const Case& c : {Case{false, "inner1 inner2 "}, Case{true, "inner1 "}}) {
        Tree t;
        std::string order;
        t.inner->addEventListener("ping", [&](Event& e) {
            order += "inner1 ";
            c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        });
        t.inner->addEventListener("ping", [&] { order += "inner2 "; });
        t.outer->addEventListener("ping", [&] { order += "outer "; });
        t.leaf->dispatchEvent(Event("ping", true));
        EXPECT_EQ(order, c.expected);
    }
}

TEST(EventDispatch, TargetAndCurrentTarget) {
    Tree t;
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    auto rec = [&](Event& e) { seen.emplace_back(e.target(), e.currentTarget()); };
    t.outer->addEventListener("ping", rec);
    t.leaf->addEventListener("ping", rec);
    t.leaf->dispatchEvent(Event("ping", true));
    ASSERT_EQ(seen.size(), 2u);
    using Pair = std::pair<EventDispatcher*, EventDispatcher*>;
    EXPECT_EQ(seen[0], Pair(t.leaf.get(), t.leaf.get()));
    EXPECT_EQ(seen[1], Pair(t.leaf.get(), t.outer.get()));
}

TEST(EventDispatch, RedispatchWithoutCloneKeepsFieldsAndOuterState) {
    Tree t;
    EventDispatcher relay;
    int relayedDelta = 0;
    EventDispatcher* relayTarget = nullptr;
    relay.addEventListener("wheel", [&](MouseEvent& e) {
        relayedDelta = e.delta;
        relayTarget = e.target();
        e.stopPropagation();
    });
    std::vector<EventDispatcher*> outerSaw;
    t.inner->addEventListener("wheel", [&](Event& e) { relay.dispatchEvent(e); });
    t.outer->addEventListener("wheel", [&](Event& e) { outerSaw.push_back(e.target()); });
    MouseEvent e("wheel", true);
    e.delta = 7;
    t.leaf->dispatchEvent(e);
    EXPECT_EQ(relayedDelta, 7);
    EXPECT_EQ(relayTarget, &relay);
    // The nested stop did not leak into the outer dispatch, whose target was restored.
    EXPECT_EQ(outerSaw, std::vector<EventDispatcher*>{t.leaf.get()});
}

TEST(EventDispatch, DefaultPreventedOnlyWhenCancelableAndReturned) {
    EventDispatcher d;
    d.addEventListener("x", [](Event& e) { e.preventDefault(); });
    EXPECT_TRUE(d.dispatchEvent(Event("x", false, false)));
    EXPECT_FALSE(d.dispatchEvent(Event("x", false, true)));
}

TEST(EventDispatch, MemberListenerStopsWhenItsObjectDies) {
    struct Counter : Trackable {
        int n = 0;
        void onPing() { ++n; }
    };
    EventDispatcher d;
    auto c = std::make_unique<Counter>();
    d.addEventListener("ping", listener(c.get(), &Counter::onPing));
    d.addEventListener("ping", listener(c.get(), &Counter::onPing));
    d.dispatchEvent(Event("ping"));
    EXPECT_EQ(c->n, 1);
    c.reset();
    EXPECT_FALSE(d.hasEventListener("ping"));
    d.dispatchEvent(Event("ping")); // must not touch the destroyed object
}

TEST(EventDispatch, SelfListenerIsTheMemberListenerAndTrackedOnOtherObjects) {
    struct Pinger : EventDispatcher {
        int n = 0;
        void onPing(Event&) { ++n; }
    };
    // On its own object: the member form's identity, so adding that again or removing by it works on it.
    Pinger p;
    p.addEventListener("ping", selfListener(&p, &Pinger::onPing));
    p.addEventListener("ping", listener(&p, &Pinger::onPing));
    p.dispatchEvent(Event("ping"));
    EXPECT_EQ(p.n, 1);
    p.removeEventListener("ping", listener(&p, &Pinger::onPing));
    EXPECT_FALSE(p.hasEventListener("ping"));
    // On another object it stops once its own object is gone.
    EventDispatcher d;
    auto q = std::make_unique<Pinger>();
    d.addEventListener("ping", selfListener(q.get(), &Pinger::onPing));
    d.dispatchEvent(Event("ping"));
    EXPECT_EQ(q->n, 1);
    q.reset();
    EXPECT_FALSE(d.hasEventListener("ping"));
    d.dispatchEvent(Event("ping")); // must not touch the destroyed object
}

TEST(EventDispatch, MemberListenersAreOnePerObjectAndMemberFunction) {
    struct Left : Trackable {
        std::string* order = nullptr;
        void onLeft() { *order += "L"; }
        virtual void onVirtual() { *order += "v"; }
        virtual ~Left() = default;
    };
    struct Right {
        std::string* order = nullptr;
        void onRight() { *order += "R"; }
    };
    struct Both : Left, Right {
        void onBoth() { *Left::order += "B"; }
        void onVirtual() override { *Left::order += "V"; }
    };
    std::string order;
    Both a, b;
    a.Left::order = a.Right::order = b.Left::order = b.Right::order = &order;
    EventDispatcher d;
    // Members of the first base, the second base (its pointer adjusts the object) and the class itself, a virtual
    // one, and one more object: six registrations; adding each again changes nothing.
    for (int twice = 0; twice < 2; ++twice) {
        d.addEventListener("x", listener(&a, &Left::onLeft));
        d.addEventListener("x", listener(&a, &Right::onRight));
        d.addEventListener("x", listener(&a, &Both::onBoth));
        d.addEventListener("x", listener(&a, &Left::onVirtual));
        d.addEventListener("x", listener(&b, &Both::onBoth));
        d.addEventListener("x", listener(&b, &Right::onRight));
    }
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(order, "LRBVBR");
    // A listener made again removes the registration it names and no other.
    d.removeEventListener("x", listener(&a, &Right::onRight));
    d.removeEventListener("x", listener(&b, &Both::onBoth));
    d.removeEventListener("y", listener(&a, &Left::onLeft));
    order.clear();
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(order, "LBVR");
    // Types are kept apart, and an emptied type is gone.
    d.addEventListener("y", listener(&a, &Left::onLeft));
    for (auto m : {&Left::onLeft, &Left::onVirtual}) d.removeEventListener("x", listener(&a, m));
    d.removeEventListener("x", listener(&a, &Both::onBoth));
    d.removeEventListener("x", listener(&b, &Right::onRight));
    EXPECT_FALSE(d.hasEventListener("x"));
    order.clear();
    d.dispatchEvent(Event("y"));
    EXPECT_EQ(order, "L");
}

TEST(EventDispatch, PathIsFixedAtStartAndListenersOfRemovedObjectsStillRun) {
    Tree t;
    std::string order;
    t.leaf->addEventListener("ping", [&] {
        order += "leaf1 ";
        t.inner->removeChild(t.leaf);
    });
    t.leaf->addEventListener("ping", [&] { order += "leaf2 "; });
    t.outer->addEventListener("ping", [&] { order += "outer "; });
    t.leaf->dispatchEvent(Event("ping", true));
    EXPECT_EQ(order, "leaf1 leaf2 outer ");
}

TEST(EventDispatch, ListenerOfWrongEventTypeThrowsAndExceptionsPropagate) {
    EventDispatcher d;
    d.addEventListener("click", [](MouseEvent&) {});
    EXPECT_THROW(d.dispatchEvent(Event("click")), std::logic_error);
    EventDispatcher e;
    e.addEventListener("boom", [] { throw std::runtime_error("boom"); });
    EXPECT_THROW(e.dispatchEvent(Event("boom")), std::runtime_error);
}

TEST(EventDispatch, WillTriggerLooksAtAncestors) {
    Tree t;
    t.outer->addEventListener("ping", [] {});
    EXPECT_TRUE(t.leaf->willTrigger("ping"));
    EXPECT_FALSE(t.leaf->hasEventListener("ping"));
    EXPECT_FALSE(t.stage->willTrigger("ping"));
}

TEST(EventDispatch, EventToStringAndClone) {
    Event e("change");
    EXPECT_EQ(e.toString(), "[Event type=\"change\" bubbles=false cancelable=false eventPhase=0]");
    MouseEvent m("click", true);
    m.delta = 3;
    auto copy = m.clone();
    EXPECT_EQ(static_cast<MouseEvent&>(*copy).delta, 3);
}

/*
 * Checks the display tree: who is told when objects join or leave the stage, child order,
 * transforms, bounds, hit testing and focus. Most tests build a small tree of named boxes, change
 * it and compare an event log or a rectangle. Bounds and hit reach are kept between queries, so
 * those tests ask once before a change and again after it. A test that only asked afterwards would
 * not notice a stale answer.
 */
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/EventLog.h"
#include "platform/FocusEvent.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "support/Box.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::Box;

TEST(DisplayList, AddedAndRemovedFromStageReachTheWholeSubtreePreOrder) {
    auto stage = Stage::create(100, 100);
    auto a = Box::create("a"), b = Box::create("b"), c = Box::create("c"), d = Box::create("d");
    a->addChild(b);
    b->addChild(c);
    a->addChild(d);
    EventLog log;
    bool stageSetWhileRemoving = true;
    // The braces make a temporary list that lives only for this loop, so a listener must not keep
    // a reference to o.
    for (auto& o : {a, b, c, d}) {
        log.attach(*o, {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}, false);
        // The listener takes a raw pointer, because a shared one stored in the object's own
        // listener would keep the object alive. The stage must still be set while the event is
        // sent and be cleared afterwards.
        o->addEventListener(Event::REMOVED_FROM_STAGE,
                            [&, raw = o.get()] { stageSetWhileRemoving &= raw->stage() == stage.get(); });
    }
    stage->addChild(a);
    EXPECT_EQ(log.text(), "addedToStage@a phase=2, addedToStage@b phase=2, addedToStage@c phase=2, "
                          "addedToStage@d phase=2");
    log.clear();
    stage->removeChild(a);
    EXPECT_EQ(log.text(), "removedFromStage@a phase=2, removedFromStage@b phase=2, removedFromStage@c phase=2, "
                          "removedFromStage@d phase=2");
    EXPECT_TRUE(stageSetWhileRemoving);
    EXPECT_EQ(a->stage(), nullptr);
    // Reparenting on the stage sends both, in order.
    auto p1 = Box::create("p1"), p2 = Box::create("p2");
    stage->addChild(p1);
    stage->addChild(p2);
    // b leaves the detached a and brings c along, while d stays behind. The log is cleared next,
    // so only the move from p1 to p2 is compared.
    p1->addChild(b);
    log.clear();
    p2->addChild(b);
    EXPECT_EQ(log.text(), "removedFromStage@b phase=2, removedFromStage@c phase=2, addedToStage@b phase=2, "
                          "addedToStage@c phase=2");
}

TEST(DisplayList, ObjectRemovedAgainBeforeItsTurnIsSkipped) {
    auto stage = Stage::create(100, 100);
    auto a = Box::create("a"), b = Box::create("b");
    a->addChild(b);
    EventLog log;
    log.attach(*b, {Event::ADDED_TO_STAGE}, false);
    // a is told first and takes b out before b's turn. b is then off the stage and must hear
    // nothing.
    a->addEventListener(Event::ADDED_TO_STAGE, [&] { a->removeChild(b); });
    stage->addChild(a);
    EXPECT_EQ(log.text(), "");
}

// Who hears of a subtree joining: listeners above it (by capture), and listeners that an earlier one added below.
TEST(DisplayList, AddedToStageReachesListenersAboveAndThoseAddedOnTheWay) {
    auto stage = Stage::create(100, 100);
    std::vector<std::string> heard;
    auto p = Box::create("p"), a = Box::create("a"), b = Box::create("b");
    // p joins before it has a listener, so its own arrival is not among the names heard.
    stage->addChild(p);
    a->addChild(b);
    p->addEventListener(Event::ADDED_TO_STAGE, [&](Event& e) {
        heard.push_back("p hears " + static_cast<DisplayObject*>(e.target())->name());
    }, true);
    p->addChild(a);
    EXPECT_EQ(heard, (std::vector<std::string>{"p hears a", "p hears b"}));

    heard.clear();
    auto q = Box::create("q"), c = Box::create("c"), d = Box::create("d"), e = Box::create("e");
    q->addChild(c);
    c->addChild(d);
    q->addChild(e);
    c->addEventListener(Event::ADDED_TO_STAGE, [&] {
        heard.push_back("c");
        // e comes after c and d in the walk. A listener added to it halfway must still be found,
        // so listeners cannot be gathered once before the walk starts.
        e->addEventListener(Event::ADDED_TO_STAGE, [&] { heard.push_back("e"); });
    });
    stage->addChild(q);
    EXPECT_EQ(heard, (std::vector<std::string>{"c", "e"}));

    // A capture listener hears what joins below it, never its own object; a target listener only its own object;
    // a capture listener that an earlier listener added above hears the objects after it.
    heard.clear();
    auto r = Box::create("r"), f = Box::create("f"), g = Box::create("g"), h = Box::create("h");
    r->addChild(f);
    f->addChild(g);
    r->addChild(h);
    auto note = [&heard](const char* who) {
        return [&heard, who](Event& ev) {
            heard.push_back(std::string(who) + " hears " + static_cast<DisplayObject*>(ev.target())->name());
        };
    };
    r->addEventListener(Event::ADDED_TO_STAGE, note("r"));
    f->addEventListener(Event::ADDED_TO_STAGE, note("f capturing"), true);
    g->addEventListener(Event::ADDED_TO_STAGE, [&] {
        heard.push_back("g");
        r->addEventListener(Event::ADDED_TO_STAGE, note("r capturing"), true);
    });
    stage->addChild(r);
    // In walk order, r hears itself as target. f's capture listener skips f and hears g, then g's
    // own listener adds one to r, which hears h. r's first listener hears nothing more, since the
    // event does not bubble.
    EXPECT_EQ(heard, (std::vector<std::string>{"r hears r", "f capturing hears g", "g", "r capturing hears h"}));
}

TEST(DisplayList, ChildIndexEdgeCases) {
    auto p = Box::create("p");
    auto a = Box::create("a"), b = Box::create("b"), c = Box::create("c");
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    auto order = [&] {
        std::string s;
        for (auto& ch : p->children()) s += ch->name();
        return s;
    };
    struct Case {
        int index;
        const char* expected;
    };
    // Each case starts from the order the last one left. With three children, -1 and 4 are
    // ignored, while 3, one past the last index, moves a to the top. Index 1 then takes "bca" to
    // "bac".
    for (const Case& k : {Case{-1, "abc"}, Case{4, "abc"}, Case{3, "bca"}, Case{1, "bac"}, Case{0, "abc"}}) {
        p->setChildIndex(a, k.index);
        EXPECT_EQ(order(), k.expected) << k.index;
    }
    p->addChild(a); // already a child: moves to the top
    EXPECT_EQ(order(), "bca");
    // A negative index means the bottom here, whereas setChildIndex() ignores it.
    p->addChildAt(a, -5);
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(p->removeChild(Box::create("stranger")), nullptr);
    EXPECT_EQ(p->getChildAt(3), nullptr);
    EXPECT_EQ(p->removeChildAt(-1), nullptr);
    EXPECT_EQ(p->getChildIndex(Box::create("x")), -1);
    p->swapChildren(a, c);
    EXPECT_EQ(order(), "cba");
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_TRUE(p->contains(p.get()));
    // The end index is cut to the last child, so b and a go and only c at index 0 stays.
    p->removeChildren(1, 99);
    EXPECT_EQ(order(), "c");
    auto q = Box::create("q");
    q->addChild(c);
    EXPECT_EQ(p->numChildren(), 0);
    EXPECT_EQ(c->parent(), q.get());
    // q is the parent of c, so adding it below c would close a loop.
    EXPECT_THROW(c->addChild(q), std::invalid_argument);
}

TEST(DisplayList, PropertiesNormaliseAndStageIgnoresTransform) {
    // Rotation is kept above -180 and up to 180 inclusive, so 270 becomes -90 and -180 becomes
    // 180.
    auto o = Box::create("o");
    o->setRotation(270);
    EXPECT_DOUBLE_EQ(o->rotation(), -90);
    o->setRotation(-180);
    EXPECT_DOUBLE_EQ(o->rotation(), 180);
    o->setAlpha(3);
    EXPECT_EQ(o->alpha(), 1);
    // Unlike alpha, a scale is not clamped, and a negative one mirrors the object.
    o->setScaleX(-2);
    EXPECT_EQ(o->scaleX(), -2);
    // An object that was given no name gets one starting with "instance". Searching backwards from
    // position 0 tests for a prefix.
    EXPECT_EQ(DisplayObjectContainer::create()->name().rfind("instance", 0), 0u);
    auto stage = Stage::create(10, 10);
    stage->setX(5);
    stage->setScaleX(3);
    EXPECT_EQ(stage->x(), 0);
    EXPECT_EQ(stage->scaleX(), 1);
    EXPECT_EQ(o->toString(), "[object Box]");
}

TEST(DisplayList, TransformMatrixRoundTripAndSkewKept) {
    auto o = Box::create("o");
    o->setX(10);
    o->setScaleX(2);
    o->setRotation(90);
    // Scale comes first, then rotation, then the offset: (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 2).
    const Point p = o->transformMatrix().transformPoint({1, 0});
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 2, 1e-9);
    // Scale and rotation alone cannot express this skew, so the matrix must be kept as given and
    // not rebuilt from the properties.
    Matrix skew{1, 0, 0.5, 1, 3, 4};
    o->setTransformMatrix(skew);
    EXPECT_EQ(o->transformMatrix(), skew);
    EXPECT_EQ(o->x(), 3);
    Matrix m;
    m.createBox(-2, 3, 0.5, 7, 8);
    o->setTransformMatrix(m);
    EXPECT_NEAR(o->scaleX(), 2, 1e-9); // a mirror is expressed on one axis
    EXPECT_NEAR(o->scaleY(), -3, 1e-9);
    // Scales of 2 and -3 with a further half turn give the same matrix as -2 and 3. The properties
    // may therefore differ from the input as long as points land in the same place.
    const Point q = o->transformMatrix().transformPoint({1, 1});
    const Point r = m.transformPoint({1, 1});
    EXPECT_NEAR(q.x, r.x, 1e-9);
    EXPECT_NEAR(q.y, r.y, 1e-9);
}

TEST(DisplayList, BoundsCountInvisibleChildrenButNotMasks) {
    auto p = Box::create("p", {0, 0, 10, 10});
    auto hidden = Box::create("hidden", {0, 0, 5, 5});
    hidden->setX(50);
    hidden->setVisible(false);
    p->addChild(hidden);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 55, 10}));
    auto m = Box::create("m", {0, 0, 4, 4});
    p->addChild(m);
    // The mask now spans -100 to -96 and meets none of the content, which leaves nothing.
    m->setX(-100);
    p->setMask(m);
    // The mask does not add itself, and clips everything to its coverage.
    EXPECT_EQ(p->getBounds(nullptr), Rectangle{});
    m->setX(2);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{2, 0, 4, 4}));
    p->setMask(nullptr);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 55, 10}));

    auto empty = Box::create("empty");
    empty->setX(7);
    auto holder = Box::create("holder");
    holder->addChild(empty);
    // An empty object still has a position, so its rectangle has no size but sits at 7.
    EXPECT_EQ(empty->getBounds(holder.get()), (Rectangle{7, 0, 0, 0}));
    EXPECT_EQ(empty->width(), 0);
}

// Own-space bounds are kept between changes: every change below the object must show in the next answer.
TEST(DisplayList, KeptBoundsFollowEveryChangeBelow) {
    auto p = Box::create("p", {0, 0, 10, 10});
    auto child = Box::create("child", {0, 0, 5, 5});
    auto grandchild = Box::create("grandchild", {0, 0, 1, 1});
    child->addChild(grandchild);
    p->addChild(child);
    // This first query fills the kept answer that the following changes must invalidate.
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 10}));
    grandchild->setY(30); // placement two levels down
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 31}));
    grandchild->setRect({0, 0, 1, 9}); // content two levels down
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 39}));
    auto far = Box::create("far", {0, 0, 2, 2});
    far->setX(40);
    p->addChild(far);
    EXPECT_EQ(p->getRect(nullptr), (Rectangle{0, 0, 42, 39}));
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 42, 39}));
    p->removeChild(far); // a removal alone
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 39}));
    child->removeChild(grandchild);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 10}));
    // A child becoming another object's mask stops counting.
    auto other = Box::create("other");
    child->setX(20);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 25, 10}));
    // other stands outside p's tree, so the change has to reach p through the masked child's own
    // parents.
    other->setMask(child);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 10, 10}));
    other->setMask(nullptr);
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 25, 10}));
    // A bitmap learns of disposed data only at the next frame; its holders are measured afresh meanwhile, also
    // one whose answer was kept from before (asked again under the matrix it was measured under) and the reach.
    auto data = std::make_shared<BitmapData>(6, 6, true, 0xFF00FF00);
    auto picture = Bitmap::create(data);
    picture->setX(-6);
    p->addChild(picture);
    auto outer = Box::create("outer");
    outer->addChild(p);
    // Both holders are asked before the disposal so that each has an answer to go stale. The
    // picture adds -6 to 0, which makes the width 25 + 6 = 31.
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{-6, 0, 31, 10}));
    EXPECT_EQ(outer->getBounds(nullptr), (Rectangle{-6, 0, 31, 10}));
    EXPECT_EQ(p->hitReach().value_or(Rectangle{}), (Rectangle{-6, 0, 31, 10}));
    EXPECT_EQ(outer->hitReach().value_or(Rectangle{}), (Rectangle{-6, 0, 31, 10}));
    data->dispose();
    // outer is asked before p, so it cannot profit from an answer that p has just renewed.
    EXPECT_EQ(outer->getBounds(nullptr), (Rectangle{0, 0, 25, 10}));
    EXPECT_EQ(outer->hitReach().value_or(Rectangle{}), (Rectangle{0, 0, 25, 10}));
    EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 25, 10}));
}

// Hit testing asks only the children whose kept reach holds the point: every change below must widen it in time.
TEST(DisplayList, HitsFollowEveryChangeBelowALongList) {
    auto list = Box::create("list");
    std::vector<std::shared_ptr<Box>> rows;
    for (int i = 0; i < 200; ++i) {
        rows.push_back(Box::create("row" + std::to_string(i), {0, 0, 20, 9}));
        rows.back()->setY(i * 10);
        list->addChild(rows.back());
    }
    auto label = Box::create("label", {0, 0, 1, 1});
    rows[3]->addChild(label);
    auto hitAt = [&](double x, double y) {
        DisplayObject* hit = list->hitSurface(x, y, HitMode::Shape);
        return hit ? hit->name() : std::string("-");
    };
    // Rows are 9 high and 10 apart. Row 125 ends at 1259, so 1259.5 falls in the gap before row
    // 126.
    EXPECT_EQ(hitAt(5, 1259.5), "-"); // between rows
    EXPECT_EQ(hitAt(5, 1505), "row150");
    label->setX(100); // placement two levels down
    EXPECT_EQ(hitAt(100.5, 30.5), "label");
    label->setRect({0, 0, 50, 1}); // content two levels down
    EXPECT_EQ(hitAt(149.5, 30.5), "label");
    // The row goes above the list's former top edge, so the reach must grow upwards and the old
    // place must stop answering.
    rows[150]->setY(-40); // a row moving
    EXPECT_EQ(hitAt(5, -35), "row150");
    EXPECT_EQ(hitAt(5, 1505), "-");
    auto far = Box::create("far", {0, 0, 5, 5});
    far->setX(400);
    rows[7]->addChild(far);
    EXPECT_EQ(hitAt(402, 72), "far");
    rows[7]->removeChild(far);
    EXPECT_EQ(hitAt(402, 72), "-");
    // A hit area counts wherever it is.
    auto button = Sprite::create();
    button->setName("button");
    auto area = Box::create("area", {0, 0, 10, 10});
    area->setX(600);
    list->addChild(area);
    button->setHitArea(area);
    rows[9]->addChild(button);
    // The area is a child of the list and lies at 600, 0, far from the button's row at 90. A hit
    // on it must name the button, which draws nothing itself.
    EXPECT_EQ(hitAt(605, 5), "button");
    // A sharp stroke join hits beyond the stroke bounds.
    auto tip = Shape::create();
    tip->setName("tip");
    tip->graphics().lineStyle(10, 0, 1, false, "normal", "none", "miter", 10);
    tip->graphics().moveTo(0, 0);
    tip->graphics().lineTo(100, 30);
    tip->graphics().lineTo(0, 60);
    tip->setX(1000);
    rows[11]->addChild(tip);
    // The join is at x = 100 and the half width is 5, so plain stroke bounds end at 105. The miter
    // runs about 17 past the join, since 5 / sin(16.7 degrees) is 17.4, so local x = 112 is
    // inside. Row 11 adds 110 to y, giving 140 for the tip.
    EXPECT_EQ(hitAt(1112, 140), "tip");
    // A child that stops being a mask without any change to the list counts again.
    auto masked = Box::create("masked");
    auto cover = Box::create("cover", {0, 0, 10, 10});
    cover->setX(800);
    rows[12]->addChild(cover);
    masked->setMask(cover);
    EXPECT_EQ(hitAt(805, 125), "-");
    // This drops the last owner of the masked object. The cover must count again although nothing
    // in the list was touched.
    masked.reset();
    EXPECT_EQ(hitAt(805, 125), "cover");
}

TEST(DisplayList, WidthWritesRescale) {
    auto o = Box::create("o", {0, 0, 20, 10});
    o->setWidth(40);
    EXPECT_DOUBLE_EQ(o->scaleX(), 2);
    EXPECT_DOUBLE_EQ(o->width(), 40);
    // After the quarter turn the height comes from the side 20 wide at scale 2, which is 40.
    o->setRotation(90);
    o->setHeight(20); // rotated: scaleY is multiplied by value / current height (40)
    EXPECT_NEAR(o->scaleY(), 0.5, 1e-9);
    auto empty = Box::create("e");
    // No factor can turn a width of 0 into 30, so the write must leave the scale alone and not
    // divide by zero.
    empty->setWidth(30);
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(DisplayList, LocalGlobalAndRoot) {
    auto stage = Stage::create(100, 100);
    auto main = Box::create("main"), inside = Box::create("inside"), overlay = Box::create("overlay");
    stage->addChild(main);
    main->addChild(inside);
    stage->addChild(overlay);
    main->setX(10);
    inside->setScaleX(2);
    inside->setY(5);
    // The point goes up through each parent: scale 2 and offset 5 give (2, 6), then main's offset
    // gives (12, 6).
    const Point g = inside->localToGlobal({1, 1});
    EXPECT_EQ(g, (Point{12, 6}));
    EXPECT_EQ(inside->globalToLocal(g), (Point{1, 1}));
    // main was put on the stage first and is the root of what lies below it. For overlay, added
    // beside it, the root is the stage.
    EXPECT_EQ(inside->root(), main.get());
    EXPECT_EQ(overlay->root(), stage.get());
    EXPECT_EQ(Box::create("off")->root(), nullptr);
}

TEST(DisplayList, FocusEventsAndFocusLeavingTheStage) {
    auto stage = Stage::create(100, 100);
    auto a = Box::create("a"), b = Box::create("b");
    stage->addChild(a);
    stage->addChild(b);
    EventLog log;
    log.attach(*a, {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT, Event::REMOVED_FROM_STAGE}, false);
    log.attach(*b, {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT}, false);
    InteractiveObject* related = nullptr;
    a->addEventListener(FocusEvent::FOCUS_OUT, [&](FocusEvent& e) { related = e.relatedObject; });
    stage->setFocus(a.get());
    stage->setFocus(b.get());
    EXPECT_EQ(related, b.get());
    // Nothing had focus at first, so the first call sends only focusIn. A move sends focusOut to
    // the old object before focusIn to the new one.
    EXPECT_EQ(log.text(), "focusIn@a phase=2, focusOut@a phase=2, focusIn@b phase=2");
    log.clear();
    stage->setFocus(a.get());
    // Taking the focused object off the stage must end its focus first, so focusOut comes before
    // removedFromStage and the stage keeps no pointer to it.
    stage->removeChild(a);
    EXPECT_EQ(log.text(), "focusOut@b phase=2, focusIn@a phase=2, focusOut@a phase=2, removedFromStage@a phase=2");
    EXPECT_EQ(stage->focus(), nullptr);
    stage->setFocus(a.get()); // off-list: ignored
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST(DisplayList, HitTestPointAndObject) {
    auto stage = Stage::create(100, 100);
    auto a = Box::create("a", {0, 0, 10, 10});
    auto b = Box::create("b", {0, 0, 10, 10});
    stage->addChild(a);
    stage->addChild(b);
    b->setX(10); // touching edges only: no positive overlap
    EXPECT_FALSE(a->hitTestObject(*b));
    b->setX(9);
    EXPECT_TRUE(a->hitTestObject(*b));
    a->setRotation(45);
    // Turned by 45 degrees about its corner, the box spans about -7.07 to 7.07 in x. At y = 1 the
    // shape itself reaches only from -1 to 1, so x = 6 is inside the bounds alone.
    EXPECT_TRUE(a->hitTestPoint(6, 1)); // inside the rotated box's bounds
    EXPECT_FALSE(a->hitTestPoint(6, 1, true)); // but not inside the shape
    // Switching the mouse off stops input, not this geometric test.
    a->setMouseEnabled(false);
    EXPECT_TRUE(a->hitTestPoint(0, 5, true));
}

TEST(DisplayList, ChildOutlivingItsParentIsParentless) {
    auto child = Box::create("child");
    {
        // parent is the only owner of its object, which dies at the end of the block while child
        // lives on. It must clear the child's pointer to it, or the calls below would follow a
        // dangling one.
        auto parent = Box::create("parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->concatenatedMatrix(), Matrix{});
}

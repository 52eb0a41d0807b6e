/*
 * Exercises size reporting, resize propagation and depth-sorted children with small display trees
 * built in memory. Two recording subclasses override resize, note the call and then run the base
 * version, so a test can see which children a parent's resize reaches without altering the
 * outcome. The sorting tests add children with depths and read the resulting child order back, and
 * the last one checks who owns a child once it is removed.
 */
#include "UiStage.h"

#include "common/Resizable.h"
#include "common/ui/components/Component.h"

#include <optional>

using common::Resizable;
using common::ui::components::Component;
using uitest::block;

namespace {

using ScreensTest = uitest::UiStage;

// Keeps the arguments of each call in order, empty ones included, before the base class acts on
// them.
struct RecordingScreen : Resizable {
    static std::shared_ptr<RecordingScreen> create() { return std::shared_ptr<RecordingScreen>(new RecordingScreen()); }
    void resize(std::optional<double> w, std::optional<double> h) override {
        calls.emplace_back(w, h);
        Resizable::resize(w, h);
    }
    std::vector<std::pair<std::optional<double>, std::optional<double>>> calls;
};

struct RecordingWidget : Component {
    static std::shared_ptr<RecordingWidget> create() { return std::shared_ptr<RecordingWidget>(new RecordingWidget()); }
    void resize(Size w, Size h) override {
        ++calls;
        Component::resize(w, h);
    }
    int calls = 0;
};

} // namespace

TEST_F(ScreensTest, ComponentReportsExplicitSizeTimesScaleElseContent) {
    auto c = Component::create();
    c->addChild(block(30, 12));
    EXPECT_DOUBLE_EQ(c->width(), 30);
    // An empty dimension keeps falling back to the content: width becomes the explicit 120 while
    // height stays at the block's 12.
    c->resize(120, std::nullopt);
    EXPECT_DOUBLE_EQ(c->width(), 120);
    EXPECT_DOUBLE_EQ(c->height(), 12);
    // Empty arguments do not clear an earlier explicit size, so the width is still 120.
    c->resize(std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(c->width(), 120);
    auto scaled = Component::create(200, 50);
    scaled->setScaleX(0.5);
    EXPECT_DOUBLE_EQ(scaled->width(), 100);
    EXPECT_DOUBLE_EQ(scaled->height(), 50);
}

TEST_F(ScreensTest, ResizeReachesFullWindowScreensOnly) {
    auto outer = Resizable::create();
    auto inner = RecordingScreen::create();
    auto widget = RecordingWidget::create();
    outer->addChild(inner);
    outer->addChild(widget);
    outer->resize(1080, 670);
    // The missing width must arrive as empty, not be filled in with the 1080 of the previous call.
    outer->resize(std::nullopt, 500);
    ASSERT_EQ(inner->calls.size(), 2u);
    EXPECT_EQ(inner->calls[0], std::make_pair(std::optional<double>(1080), std::optional<double>(670)));
    EXPECT_EQ(inner->calls[1], std::make_pair(std::optional<double>(), std::optional<double>(500)));
    EXPECT_EQ(widget->calls, 0);
}

TEST_F(ScreensTest, SortableChildrenStayInDepthOrderBeneathOrdinaryOnes) {
    auto screen = Resizable::create();
    auto a = block(1, 1), b = block(1, 1), c = block(1, 1), plain = block(1, 1);
    const auto order = [&] {
        std::vector<platform::DisplayObject*> out;
        for (const auto& child : screen->children()) out.push_back(child.get());
        return out;
    };
    screen->addSortableChild(a, 100);
    screen->addSortableChild(b, 0);
    screen->addChild(plain);
    // Added after plain, yet it must land before it: sortable children stay together beneath
    // ordinary ones whatever the order of calls.
    screen->addSortableChild(c, 5000);
    EXPECT_EQ(order(), (std::vector<platform::DisplayObject*>{b.get(), a.get(), c.get(), plain.get()}));
    // Re-adding with a new depth moves the child to its new place.
    screen->addSortableChild(b, 200);
    EXPECT_EQ(order(), (std::vector<platform::DisplayObject*>{a.get(), b.get(), c.get(), plain.get()}));
    screen->removeSortableChild(c);
    EXPECT_EQ(order(), (std::vector<platform::DisplayObject*>{a.get(), b.get(), plain.get()}));
    // Removal has to drop the depth entry as well as the child.
    EXPECT_FALSE(screen->spriteDepths.get(c.get()));

    // Depths less than 1 apart compare equal (kept in recorded order); 0 and 1 do not.
    auto near = Resizable::create();
    auto x = block(1, 1), y = block(1, 1);
    near->addSortableChild(x, 0.9);
    near->addSortableChild(y, 0.2);
    EXPECT_EQ(near->getChildIndex(x), 0);
    auto apart = Resizable::create();
    auto p = block(1, 1), q = block(1, 1);
    apart->addSortableChild(p, 1);
    apart->addSortableChild(q, 0);
    EXPECT_EQ(apart->getChildIndex(q), 0);
}

TEST_F(ScreensTest, DepthEntriesDoNotKeepChildrenAlive) {
    auto screen = Resizable::create();
    auto kept = block(1, 1);
    std::weak_ptr<platform::DisplayObject> gone;
    {
        auto temporary = block(1, 1);
        gone = temporary;
        screen->addSortableChild(temporary, 1);
        // Uses removeChild, not removeSortableChild, so the depth bookkeeping gets no explicit
        // notice; the weak pointer then shows that nothing there still owns the block.
        screen->removeChild(temporary);
    }
    EXPECT_TRUE(gone.expired());
    // Sorting must still work after a child with a recorded depth has died.
    screen->addSortableChild(kept, 2);
    EXPECT_EQ(screen->getChildIndex(kept), 0);
}

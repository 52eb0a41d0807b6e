/*
 * Checks how the canvas is built and how it keeps its objects: layer order, clipping, numbering,
 * positions, saved stacking, separate settings and the substitutes' bench. Tests add FakeItem
 * objects and read back their fields, their index in the holder and the order of pitchObjects.
 * Only the first test needs a canvas on the stage, since it draws a frame and sends presses; the
 * others work on one created on its own.
 */
#include "CanvasFixture.h"

#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/MouseEvent.h"

using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;

namespace {

class PitchAreaTest : public pitch_test::CanvasFixture {};

// Lists the names in the order of pitchObjects. The cast relies on these tests adding nothing but
// FakeItem.
std::vector<std::string> names(const PitchArea& canvas) {
    std::vector<std::string> out;
    for (const auto& o : canvas.pitchObjects()) out.push_back(static_cast<FakeItem&>(*o).playerName);
    return out;
}

} // namespace

TEST_F(PitchAreaTest, LayersStackBackToFrontAndTheMaskClipsDrawingAndPresses) {
    const auto canvas = onStage();
    const auto& group = canvas->pitchAreaGroup();
    // Indices grow from back to front. The selection rectangle lies over the whole pitch, and
    // inside the group the objects lie over the bench and the bench over the field.
    EXPECT_EQ(canvas->getChildIndex(group), 0);
    EXPECT_EQ(canvas->getChildIndex(canvas->pitchMask()), 1);
    EXPECT_EQ(canvas->getChildIndex(canvas->selectionArea()), 2);
    EXPECT_EQ(group->getChildIndex(canvas->pitchAreaField()), 0);
    EXPECT_EQ(group->getChildIndex(canvas->subsBench()), 1);
    EXPECT_EQ(group->getChildIndex(canvas->pitchObjectsHolder()), 2);
    EXPECT_EQ(group->mask(), canvas->pitchMask());

    // A blue square straddling the canvas's left edge: drawn and hit only inside the frame.
    const auto item = FakeItem::create("cone", 0x0000FF);
    canvas->addPitchObject(item);
    // Centred at x = 1, the square reaches from -4 to 6. Both probes, 3 and -2, therefore lie
    // within it, and only the mask can make the second one white.
    canvas->setPitchObjectPosition(item, {1, 300});
    app->runFrames(2);
    const platform::Image frame = app->renderFrame();
    const int y = int(OFFSET.y) + 300;
    EXPECT_EQ(platform::pixelAt(frame, int(OFFSET.x) + 3, y), 0xFF0000FFu);
    EXPECT_EQ(platform::pixelAt(frame, int(OFFSET.x) - 2, y), 0xFFFFFFFFu); // the stage's own white
    // The press outside comes first, while the item is unselected. In the other order a selection
    // already made would hide a wrong hit.
    app->input().mouseDown(OFFSET.x - 2, y);
    app->input().mouseUp(OFFSET.x - 2, y);
    app->runFrames(1);
    EXPECT_FALSE(item->selected);
    app->input().mouseDown(OFFSET.x + 3, y);
    app->input().mouseUp(OFFSET.x + 3, y);
    app->runFrames(1);
    EXPECT_TRUE(item->selected);
}

TEST_F(PitchAreaTest, PlayersAreNumberedAndTheBenchTakesSevenSubstitutes) {
    const auto canvas = PitchArea::create();
    for (const char* type : {"goalkeeper", "player", "player", "subPlayer", "cone"})
        EXPECT_TRUE(canvas->addPitchObject(FakeItem::create(type)));
    // The goalkeeper takes 1 and outfield players go on from 2. Substitutes are counted
    // separately, and a cone gets no name.
    EXPECT_EQ(names(*canvas), (std::vector<std::string>{"1", "2", "3", "sub 1", ""}));

    // The outfield number counts the outfield players present.
    canvas->deletePitchObject(canvas->pitchObjects()[1]);
    // With player 2 gone, one outfield player remains. The new one is the second, so it becomes 3
    // after the goalkeeper's 1, and the number 3 now occurs twice: numbers are not unique.
    canvas->addPitchObject(FakeItem::create("player"));
    EXPECT_EQ(names(*canvas).back(), "3");

    // One substitute is there already, so six more fill the seven places.
    for (int i = 2; i <= 7; ++i) EXPECT_TRUE(canvas->addPitchObject(FakeItem::create("subPlayer")));
    const auto eighth = FakeItem::create("subPlayer");
    const size_t before = canvas->pitchObjects().size();
    EXPECT_FALSE(canvas->addPitchObject(eighth));
    EXPECT_EQ(canvas->pitchObjects().size(), before);
    // A refused object is left as it was, neither attached nor disposed, so the caller can still
    // use it.
    EXPECT_EQ(eighth->parent(), nullptr);
    EXPECT_EQ(eighth->disposed, 0);
    EXPECT_EQ(canvas->pitchObjectsHolder()->numChildren(), int(before));
}

TEST_F(PitchAreaTest, AnObjectWithoutPositionStandsBelowTheViewCentre) {
    const auto canvas = PitchArea::create();
    const auto item = FakeItem::create("cone");
    canvas->addPitchObject(item);
    // 394.5, 296 is the middle of a 789 x 592 view, which applies even though this canvas has not
    // been resized. The object stands 8 to the right of it and 65 below.
    EXPECT_DOUBLE_EQ(item->x(), 394.5 + 8);
    EXPECT_DOUBLE_EQ(item->y(), 296 + 65);
    // Its pitch position maps back to the same place.
    const Point back = canvas->setPosition(*item);
    EXPECT_NEAR(back.x, item->x(), 0.1);
    EXPECT_NEAR(back.y, item->y(), 0.1);

    const auto placed = FakeItem::create("cone");
    // The point given here is a position on the pitch, which setPosition converts for the current
    // view. setPitchObjectPosition takes canvas coordinates instead.
    canvas->addPitchObject(placed, Point{50, 50});
    EXPECT_EQ(placed->get_currPos().x, 50);
    const Point expected = canvas->setPosition(*placed);
    EXPECT_DOUBLE_EQ(placed->x(), expected.x);

    item->locked = true;
    // A locked object ignores the new position without any error.
    canvas->setPitchObjectPosition(item, {10, 10});
    EXPECT_DOUBLE_EQ(item->x(), 394.5 + 8);
}

TEST_F(PitchAreaTest, SavedStackingIndicesAreRestoredAndBadOnesLeaveObjectsInPlace) {
    struct Case {
        std::vector<int> saved;
        std::vector<int> expectedOrder; // positions in add order, back to front
    };
    // Saved 2, 0, 1 sends the first object to index 2, the second to 0 and the third to 1, so from
    // the back they read 1, 2, 0. In the last case only the 0 is usable: -1 and 9 lie outside the
    // three children, and those two objects keep their order.
    const std::vector<Case> cases = {
        {{-1, -1, -1}, {0, 1, 2}},
        {{2, 0, 1}, {1, 2, 0}},
        {{-1, 0, 9}, {1, 0, 2}},
    };
    for (const auto& c : cases) {
        const auto canvas = PitchArea::create();
        std::vector<std::shared_ptr<FakeItem>> items;
        for (int saved : c.saved) {
            items.push_back(FakeItem::create("cone"));
            items.back()->record().setField("childIndex", drill::Value(saved));
            canvas->addPitchObject(items.back());
        }
        // Runs after the objects have been added, since an index such as 2 has no place while the
        // holder has fewer than three children.
        canvas->updateChildIndeces();
        for (size_t i = 0; i < c.expectedOrder.size(); ++i)
            EXPECT_EQ(canvas->pitchObjectsHolder()->getChildAt(int(i)), items[c.expectedOrder[i]])
                << "case " << testing::PrintToString(c.saved) << " index " << i;
    }
}

TEST_F(PitchAreaTest, CanvasesWithoutSettingsShareNothingAndReportOnlyTheResizedSize) {
    const auto a = PitchArea::create();
    const auto b = PitchArea::create();
    EXPECT_EQ(a->width(), 0);
    EXPECT_EQ(a->height(), 0);
    a->resize(789, 592);
    a->set_fieldZoom(2);
    a->changePitchId("7");
    EXPECT_EQ(b->get_fieldZoom(), 1);
    EXPECT_EQ(b->get_fieldId(), 1);
    EXPECT_EQ(b->width(), 0);
    EXPECT_EQ(a->width(), 789);
    // An absent width is not a request to keep the old one: the reported width falls from 789 back
    // to 0.
    a->resize(std::nullopt, 300);
    EXPECT_EQ(a->width(), 0);
    EXPECT_EQ(a->height(), 300);
    EXPECT_EQ(PitchArea::PITCH_DEFAULTS.fieldZoom, 1);
}

TEST_F(PitchAreaTest, SubstitutesLineUpOnTheBenchInAddOrder) {
    const auto canvas = PitchArea::create();
    const auto& bench = canvas->subsBench();
    EXPECT_FALSE(bench->visible());
    std::vector<std::shared_ptr<FakeItem>> subs;
    for (int i = 0; i < 3; ++i) {
        subs.push_back(FakeItem::create("subPlayer"));
        canvas->addPitchObject(subs.back());
        // A player follows each substitute, so places on the bench must come from the count of
        // substitutes and not from the index in pitchObjects.
        canvas->addPitchObject(FakeItem::create("player"));
    }
    EXPECT_TRUE(bench->visible());
    const auto offsets = [&] {
        std::vector<double> out;
        for (const auto& o : canvas->pitchObjects())
            if (o->get_type() == "subPlayer") out.push_back(o->displayObject()->x() - bench->x());
        return out;
    };
    // Places begin at 40 and lie 80 apart: 40 + 80 * 2 = 200 for the third.
    EXPECT_EQ(offsets(), (std::vector<double>{40, 120, 200}));
    EXPECT_DOUBLE_EQ(subs[0]->y(), bench->y() + bench->height() - 30);
    EXPECT_TRUE(subs[0]->onBench);

    // Removing the middle one closes the gap, and the third moves from 200 to 120.
    canvas->deletePitchObject(subs[1]);
    EXPECT_EQ(offsets(), (std::vector<double>{40, 120}));
    canvas->changePitchId("next");
    EXPECT_EQ(offsets(), (std::vector<double>{40, 120}));
    canvas->deletePitchObject(subs[0]);
    canvas->deletePitchObject(subs[2]);
    // The players still on the pitch do not keep the bench visible; only substitutes do.
    EXPECT_FALSE(bench->visible());
}

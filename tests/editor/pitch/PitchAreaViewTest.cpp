/*
 * Checks the choice of pitch view: how ids wrap, how frames and ids correspond, and what a change
 * of view does to the objects. Players and equipment keep their position in pitch coordinates, and
 * their canvas position is worked out again from the markers and face of the new view. Drawings
 * and substitutes on the bench stay where they are.
 */
#include "CanvasFixture.h"

#include "editor/pitch/PitchMapping.h"

using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;

namespace {

class PitchAreaViewTest : public pitch_test::CanvasFixture {};

} // namespace

TEST_F(PitchAreaViewTest, ViewChoicesWrapAtBothEnds) {
    struct Case {
        int from;
        std::string value;
        int expected;
    };
    // Choices run from 1 to 49. A number above that gives 1, while one below 1, or text that is
    // not a number, gives 49, and so does an empty text.
    const std::vector<Case> cases = {
        {1, "next", 2}, {49, "next", 1}, {1, "prev", 49}, {20, "prev", 19}, {5, "50", 1},  {5, "0", 49},
        {5, "abc", 49}, {5, "-3", 49},  {5, "120", 1},   {5, "7", 7},     {5, "", 49},
    };
    const auto canvas = PitchArea::create();
    for (const auto& c : cases) {
        canvas->set_fieldId(c.from);
        canvas->changePitchId(c.value);
        EXPECT_EQ(canvas->get_fieldId(), c.expected) << c.from << " " << c.value;
        // The field holds an id of its own, which has to follow the canvas's.
        EXPECT_EQ(canvas->pitchAreaField()->get_fieldId(), c.expected);
    }
}

TEST_F(PitchAreaViewTest, FramesMapToViewsAndUnknownFramesThrow) {
    const auto canvas = PitchArea::create();
    // Frame 1 belongs to id 50, which lies beyond the range changePitchId wraps within, so an id
    // taken from a frame may exceed 49.
    for (auto [frame, id] : std::vector<std::pair<int, int>>{{45, 3}, {3, 5}, {30, 49}, {1, 50}})
        EXPECT_EQ(canvas->getFieldIdByFrame(frame), id) << frame;
    // Frame 50 throws although id 50 exists: frames and ids are separate numberings.
    for (int frame : {0, 50, -1}) EXPECT_THROW(canvas->getFieldIdByFrame(frame), std::runtime_error) << frame;
    EXPECT_EQ(canvas->getFrameByFieldId(3), 45);
    EXPECT_EQ(canvas->getFrameByFieldId(49), 30);
}

// Views 2, 3, 5 and 6 face "front", "overheadFront", "horizRight" and "horizLeft".
TEST_F(PitchAreaViewTest, AViewChangeMovesPlayersAndEquipmentButNotDrawingsOrTheBench) {
    for (int id : {2, 3, 5, 6}) {
        // A new canvas for each id, so that each change starts from the default view and not from
        // the one tested before.
        const auto canvas = PitchArea::create();
        const auto player = FakeItem::create("player");
        const auto cone = FakeItem::create("cone");
        const auto sub = FakeItem::create("subPlayer");
        const auto line = FakeItem::create("tools.stright_line");
        canvas->addPitchObject(player, Point{30, 40});
        canvas->addPitchObject(cone, Point{60, 70});
        canvas->addPitchObject(sub);
        line->set_position({100, 120});
        // Passing false puts the line on the pitch at once without arming the pen, so it keeps the
        // position set above.
        canvas->addToolObject(line, false);
        const Point subAt{sub->x(), sub->y()};

        canvas->changePitchId(std::to_string(id));
        // Built after the change, because the markers have to be those of the new view. The canvas
        // should reach the same points from the same markers and face.
        const editor::pitch::PitchMapping mapping(canvas->pitchAreaField()->markers(),
                                                  editor::pitch::pitchViewEntry(id).face);
        for (const auto& [item, pos] : std::vector<std::pair<std::shared_ptr<FakeItem>, Point>>{{player, {30, 40}},
                                                                                               {cone, {60, 70}}}) {
            // The pitch position must come through unchanged. If it were derived again from the
            // canvas position, errors could add up from one view to the next.
            EXPECT_EQ(item->get_currPos().x, pos.x);
            EXPECT_EQ(item->get_currPos().y, pos.y);
            const Point expected = mapping.toCanvas(pos);
            EXPECT_DOUBLE_EQ(item->x(), expected.x) << "view " << id;
            EXPECT_DOUBLE_EQ(item->y(), expected.y) << "view " << id;
        }
        EXPECT_EQ(player->perspectiveId, id);
        EXPECT_EQ(player->face, editor::pitch::pitchViewEntry(id).face);
        EXPECT_EQ(line->x(), 100);
        EXPECT_EQ(line->y(), 120);
        EXPECT_EQ(sub->x(), subAt.x);
        EXPECT_EQ(sub->y(), subAt.y);
    }
}

TEST_F(PitchAreaViewTest, ChoosingTheCurrentViewReplacesObjectsWithoutComposingTheField) {
    const auto canvas = PitchArea::create();
    canvas->changePitchId("4");
    const auto image = canvas->pitchAreaField()->composedImage();
    const auto player = FakeItem::create("player");
    canvas->addPitchObject(player, Point{50, 50});
    const Point at{player->x(), player->y()};
    // Moves the object on the canvas without touching its pitch position, so only a fresh
    // placement can bring it back.
    player->setX(0);
    canvas->changePitchId("4");
    EXPECT_EQ(canvas->pitchAreaField()->composedImage(), image);
    EXPECT_EQ(player->x(), at.x);
    EXPECT_EQ(player->y(), at.y);
}

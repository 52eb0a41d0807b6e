/*
 * Loads drill fixtures into PitchArea canvases and checks what a load leaves behind: view and
 * display settings, the objects made, their stacking and the substitutes refused. The path runs
 * from XML text through drill() to a DrillData, then through setDrillDataX into a canvas, whose
 * getters are checked. Two orders matter: pitchObjects() is the canvas's own list, while the
 * holder's children give the stacking. Some objects are cast to FakeItem to read its test values,
 * so the canvases here must be making that type.
 */
#include "CanvasFixture.h"

#include "drill/DrillData.h"
#include "drill/nodes/SubNode.h"
#include "platform/Trace.h"
#include "platform/Xml.h"
#include "support/ScopedHook.h"

#include <fstream>
#include <sstream>

using editor::pitch::PitchArea;
using pitch_test::FakeItem;

namespace {

class PitchAreaLoadTest : public pitch_test::CanvasFixture {
protected:
    // The parsed document is local and gone on return, so the DrillData handed back has to stand
    // without it.
    static std::shared_ptr<drill::DrillData> drill(const std::string& name) {
        std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/pitch/" + name);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = platform::parseXml(text.str());
        return drill::DrillData::loadXml(doc.document_element(), name);
    }
};

// Follows the order of pitchObjects(), which need not be the stacking order in the holder.
std::vector<std::string> typesOf(const PitchArea& canvas) {
    std::vector<std::string> out;
    for (const auto& o : canvas.pitchObjects()) out.push_back(o->get_type());
    return out;
}

} // namespace

TEST_F(PitchAreaLoadTest, AbsentAttributesTakeTheirDefaults) {
    const auto canvas = PitchArea::create();
    canvas->setDrillDataX(*drill("absent-attributes.drl"));
    EXPECT_EQ(canvas->get_fieldZoom(), 1);
    EXPECT_EQ(canvas->get_backType(), "blue_back");
    EXPECT_EQ(canvas->get_grassType(), "vertical");
    EXPECT_FALSE(canvas->get_showLines());
    EXPECT_FALSE(canvas->get_showGoals());
    EXPECT_EQ(canvas->get_fieldId(), 5); // frame 3
    // Fatal, because the next lines index the first object.
    ASSERT_EQ(canvas->pitchObjects().size(), 1u);
    const auto& player = static_cast<FakeItem&>(*canvas->pitchObjects()[0]);
    EXPECT_EQ(player.get_currPos().x, 50);
    EXPECT_EQ(player.get_currPos().y, 25);
    // The player carries the same view number as the canvas.
    EXPECT_EQ(player.perspectiveId, 5);
}

TEST_F(PitchAreaLoadTest, SubstitutesBeyondTheSeventhAreKeptAsNodesInFileOrder) {
    const auto canvas = PitchArea::create();
    // Held in a variable because the same data is loaded twice.
    const auto source = drill("nine-subs.drl");
    canvas->setDrillDataX(*source);
    EXPECT_EQ(canvas->pitchObjects().size(), 7u);
    EXPECT_TRUE(canvas->subsBench()->visible());
    EXPECT_EQ(canvas->get_fieldId(), 1); // frame 1 is view 50, which wraps to 1
    EXPECT_EQ(canvas->get_fieldZoom(), 1.5);
    EXPECT_EQ(canvas->get_backType(), "grey_back");
    ASSERT_EQ(canvas->refusedSubstituteNodes().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto node = std::dynamic_pointer_cast<drill::nodes::SubNode>(canvas->refusedSubstituteNodes()[i]);
        ASSERT_NE(node, nullptr);
        // The first seven substitutes became objects, so the refused ones are s8 and s9.
        EXPECT_EQ(node->name, "s" + std::to_string(8 + i));
        EXPECT_EQ(node->get_targetPlayer(), nullptr);
    }
    // Loading again leaves one set, and the earlier objects are disposed.
    const auto first = std::static_pointer_cast<FakeItem>(canvas->pitchObjects()[0]);
    canvas->setDrillDataX(*source);
    EXPECT_EQ(canvas->pitchObjects().size(), 7u);
    // Seven and not fourteen: the first load's display objects have left the holder too.
    EXPECT_EQ(canvas->pitchObjectsHolder()->numChildren(), 7);
    EXPECT_EQ(first->disposed, 1);
    EXPECT_EQ(canvas->refusedSubstituteNodes().size(), 2u);
}

TEST_F(PitchAreaLoadTest, UnknownKindsAreSkippedAndTheSavedStackingOrderIsRestored) {
    const auto canvas = PitchArea::create();
    canvas->setDrillDataX(*drill("stacking.drl"));
    EXPECT_EQ(typesOf(*canvas), (std::vector<std::string>{"player", "player", "cone", "ball", "tools.stright_line"}));
    EXPECT_EQ(canvas->get_fieldId(), 3);
    EXPECT_EQ(canvas->get_backType(), "blue_back");
    EXPECT_EQ(canvas->get_fieldZoom(), 1);
    // The saved order is applied to the holder's children only; the list keeps the order checked
    // above, so the ball is objects[3] but child 0.
    const auto& holder = *canvas->pitchObjectsHolder();
    const auto& objects = canvas->pitchObjects();
    // Saved indices: ball 0, cone 1, second player 2, first player 3, line 4.
    EXPECT_EQ(holder.getChildAt(0), objects[3]->displayObject());
    EXPECT_EQ(holder.getChildAt(1), objects[2]->displayObject());
    EXPECT_EQ(holder.getChildAt(2), objects[1]->displayObject());
    EXPECT_EQ(holder.getChildAt(3), objects[0]->displayObject());
    EXPECT_EQ(holder.getChildAt(4), objects[4]->displayObject());
    // The drawing stands where its record puts it.
    const auto& line = static_cast<FakeItem&>(*objects[4]);
    EXPECT_EQ(line.x(), line.recordPosition().x);
    // This flag is static, shared by all canvases, so loading a drawing must not leave it on.
    EXPECT_FALSE(PitchArea::drawingLineModeOn);
}

TEST_F(PitchAreaLoadTest, AFrameInNoViewLoadsOnViewOneWithAWarning) {
    std::vector<std::string> lines;
    // Declared outside the block so that the canvas and the captured lines can be checked after
    // the sink is gone; lines must outlive the sink, which writes into it.
    std::shared_ptr<PitchArea> canvas;
    {
        const auto sink = testsupport::scopedTraceSink([&lines](const std::string& line) { lines.push_back(line); });
        canvas = PitchArea::create();
        // Starting from view 12 shows that the 1 below is set by the load and isn't just left
        // over.
        canvas->set_fieldId(12);
        EXPECT_NO_THROW(canvas->setDrillDataX(*drill("bad-frame.drl")));
    }
    EXPECT_EQ(canvas->get_fieldId(), 1);
    EXPECT_EQ(canvas->pitchObjects().size(), 5u);
    // The saved stacking is still restored, although the frame was not recognised.
    EXPECT_EQ(canvas->pitchObjectsHolder()->getChildAt(0), canvas->pitchObjects()[3]->displayObject());
    bool warned = false;
    for (const auto& l : lines) warned = warned || l.find("Unknown field frame") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(PitchAreaLoadTest, LoadingOffScreenLeavesTheEditorsCanvasAlone) {
    const auto editorCanvas = onStage();
    // Zoom 2, view 8 and one object all differ from what nine-subs.drl loads (1.5, view 1, seven
    // objects), so any state shared between the canvases would show up below.
    editorCanvas->set_fieldZoom(2);
    editorCanvas->changePitchId("8");
    editorCanvas->addPitchObject(FakeItem::create("cone"));
    const auto offScreen = PitchArea::create();
    offScreen->setDrillDataX(*drill("nine-subs.drl"));
    offScreen->renderToBitmapDataWithColorOptions(1576, -1, true, false);
    offScreen->cleanup();
    EXPECT_EQ(editorCanvas->get_fieldZoom(), 2);
    EXPECT_EQ(editorCanvas->get_fieldId(), 8);
    EXPECT_EQ(editorCanvas->pitchObjects().size(), 1u);
    // Checks the scale actually applied to the group, besides the stored zoom.
    EXPECT_EQ(editorCanvas->pitchAreaGroup()->scaleX(), 2);
}

/*
 * Follows players, substitutes, equipment and tools between XML, node, data record and pitch
 * object. toObjectData() fills a FakeRecord from a node, toTarget() applies the node to a bound
 * fake, and fromTarget() goes the other way, drawing on both the fake's getters and its record
 * before the node is written. Values change on the way: equipment and tool positions shift by an
 * offset that is taken back on saving, colours become integers, tool types are renamed and
 * defaults are filled in. The tests preset one side and compare the other.
 */
#include "drill/FakePitch.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ToolNode.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

using drill::Value;
using drill_test::FakeRecord;

// The node reads the element whatever its name is, which is why a short name such as e serves in
// these tests.
template <class N> std::shared_ptr<N> read(const std::string& element) {
    auto node = N::create();
    node->parse(drill::xml::parse(element).document_element());
    return node;
}

// The printed tree; the text written straight must be the same.
std::string written(const drill::Node& node) {
    pugi::xml_document doc;
    node.serialize(doc);
    const auto text = drill::Printer::print(doc);
    EXPECT_EQ(node.toXml(), text);
    return text;
}

// Presets the type, which toObjectData() takes from the record where player rules differ by kind,
// and a position of 0 that the shifts start from.
FakeRecord record(const char* type) {
    FakeRecord r;
    r.values = {{"type", std::string(type)}, {"xPos", 0.0}, {"yPos", 0.0}};
    return r;
}

TEST(PitchObjectNodes, SharedAttributesToRecordAndObject) {
    auto node = read<drill::nodes::EquipmentNode>(R"(<e alpha="1.7" xPos="50" angle="405" scale="2"/>)");
    auto rec = record("");
    // This shift is made in the record and not in the node: toTarget() below starts from 50 again
    // and gives 49.85, not 49.7.
    node->toObjectData(&rec);
    EXPECT_EQ(rec.at("alpha"), Value(1.7));
    EXPECT_EQ(rec.at("angle"), Value(405.0));
    // One coordinate alone gives the record neither; the equipment shift then applies to the default position.
    EXPECT_EQ(rec.at("xPos"), Value(-0.15));
    EXPECT_EQ(rec.at("yPos"), Value(0.2));
    auto cone = std::make_shared<drill_test::FakeEquipment>();
    node->set_targetEquipment(cone);
    node->toTarget();
    EXPECT_EQ(cone->transparency, 1); // clamped by the object
    EXPECT_EQ(cone->angle, 405);      // the object normalises its own angle
    EXPECT_DOUBLE_EQ(cone->posX, 49.85);
    EXPECT_DOUBLE_EQ(cone->posY, 0.2); // the missing y counts as 0
    node->toObjectData(nullptr);
}

TEST(PitchObjectNodes, EquipmentOffsetsRoundTrip) {
    // Equipment is placed 0.15 less in x and 0.2 more in y than stored: 50, 50 becomes 49.85,
    // 50.2, and saving takes the shift back. A new offset must be changed in both directions, or
    // each load and save would move the piece.
    auto node = read<drill::nodes::EquipmentNode>(R"(<cone xPos="50" yPos="50" type="cone" color="0xFF0000"/>)");
    auto rec = record("");
    node->toObjectData(&rec);
    EXPECT_DOUBLE_EQ(std::get<double>(rec.at("xPos")), 49.85);
    EXPECT_DOUBLE_EQ(std::get<double>(rec.at("yPos")), 50.2);
    EXPECT_EQ(rec.at("color"), Value(16711680));
    EXPECT_EQ(rec.at("type"), Value(std::string("cone")));
    auto cone = std::make_shared<drill_test::FakeEquipment>();
    cone->record = rec;
    cone->posX = 49.85;
    cone->posY = 50.2;
    cone->childIndex = 3;
    auto saved = drill::nodes::EquipmentNode::create();
    saved->set_targetEquipment(cone);
    saved->fromTarget();
    EXPECT_EQ(written(*saved), R"(<equipment alpha="1" childIndex="3" scale="1" xPos="50" yPos="50" type="cone" )"
                               R"(color="16711680"/>)");
    // Unbound: toTarget only shifts the node.
    std::vector<std::string> lines;
    const auto sink = testsupport::scopedTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto lone = read<drill::nodes::EquipmentNode>(R"(<equipment type="trampoline"/>)");
    lone->toTarget();
    EXPECT_DOUBLE_EQ(*lone->xPos, -0.15);
    EXPECT_DOUBLE_EQ(*lone->yPos, 0.2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No target"), std::string::npos);
}

TEST(PlayerNodes, ActionsFoldForOutfieldPlayersOnly) {
    // Actions above 8 fold by the remainder of 7, with 0 read as 7 and 1 as 8: 9 gives 2, 14 gives
    // 7, 15 gives 8. The 8, 0 and -3 stay as they are, and so does a goalkeeper's 9. The last row
    // works out the same rule for the largest int, whose remainder is 1, so 8 is expected.
    struct Case {
        const char* type;
        int action;
        int expected;
    } cases[] = {{"player", 9, 2},  {"player", 14, 7},    {"player", 15, 8},  {"player", 16, 2},
                 {"player", 8, 8},  {"player", 0, 0},     {"player", -3, -3}, {"goalkeeper", 9, 9},
                 {"player", 2147483647, 2147483647 % 7 == 0 ? 7 : 2147483647 % 7 == 1 ? 8 : 2147483647 % 7}};
    for (const auto& c : cases) {
        auto node = drill::nodes::PlayerNode::create();
        node->currentAction = c.action;
        auto rec = record(c.type);
        node->toObjectData(&rec);
        EXPECT_EQ(rec.at("currAction"), Value(c.expected)) << c.type << " " << c.action;
        // The folded action is also stored in the node, so a later write gives the folded number.
        EXPECT_EQ(node->currentAction, c.expected);
    }
}

TEST(PlayerNodes, RecordFromNode) {
    auto node = read<drill::nodes::PlayerNode>(
        R"(<sub angle="90" action="3" gender="2" name="Åsa" shirtCol="0xff0000" shortsCol="255" skinTone="2" )"
        R"(socksCol="0X00FF00" stripesColor="1" switch="player.switchMode" stripes="1" unknown="x"/>)");
    auto rec = record("player");
    rec.values["name"] = true; // the list's show-name flag is the caller's
    node->toObjectData(&rec);
    // A player's turn does not go into the record, whose angle is set to 0; toTarget() hands the
    // 90 to the figure as its current angle.
    EXPECT_EQ(rec.at("angle"), Value(0.0));
    EXPECT_EQ(rec.at("gender"), Value(2));
    // The record holds player.switchMode as 2 and player.normalMode as 1; an unknown text gives
    // null.
    EXPECT_EQ(rec.at("currentSwitch"), Value(2));
    EXPECT_EQ(rec.at("shirtCol"), Value(16711680));
    EXPECT_EQ(rec.at("socksCol"), Value(65280));
    // skinTone is an index in the file and a colour in the record: 2 gives 0xE2C29C. Indexes
    // outside the palette, such as 6 and -1, give 0.
    EXPECT_EQ(rec.at("skinTone"), Value(0xE2C29C));
    EXPECT_EQ(rec.at("stripes"), Value(1));
    EXPECT_EQ(rec.at("name"), Value(true));
    auto figure = std::make_shared<drill_test::FakePlayer>();
    node->set_targetPlayer(figure);
    node->toTarget();
    EXPECT_EQ(figure->currAngle, 90);
    EXPECT_EQ(figure->playerName, "Åsa");

    struct Case {
        const char* attributes;
        const char* field;
        Value expected;
    } cases[] = {{R"(skinTone="6")", "skinTone", 0},          {R"(skinTone="-1")", "skinTone", 0},
                 {R"(switch="player.normalMode")", "currentSwitch", 1},
                 {R"(switch="other")", "currentSwitch", Value()}};
    for (const auto& c : cases) {
        auto r = record("player");
        // The preset text shows that the field is really written: an unknown switch replaces it
        // with null and does not leave it.
        r.values[c.field] = std::string("untouched");
        read<drill::nodes::PlayerNode>(std::string("<player ") + c.attributes + "/>")->toObjectData(&r);
        EXPECT_EQ(r.at(c.field), c.expected) << c.attributes;
    }
}

TEST(PlayerNodes, NodeFromFigure) {
    auto figure = std::make_shared<drill_test::FakePlayer>();
    figure->currAngle = 135;
    figure->currAction = 4;
    figure->currentSwitch = 3; // neither mode
    figure->gender = 1;
    figure->playerName = "N";
    figure->shirt = 16711680;
    figure->skinTone = 0x123456; // not a palette colour
    figure->record.values["angle"] = 0.0;
    figure->record.values["isLocked"] = true;
    auto node = drill::nodes::PlayerNode::create();
    node->set_targetPlayer(figure);
    // The switch 3 and the skin colour outside the palette are left out of the file, like the
    // values the figure does not have. The angle comes from the figure's 135 and not from the
    // record's 0, and an empty child index is written as 0.
    node->fromTarget();
    EXPECT_EQ(written(*node), R"(<player alpha="1" angle="135" childIndex="0" isLocked="true" scale="1" xPos="0" )"
                              R"(yPos="0" action="4" gender="1" name="N" shirtCol="16711680"/>)");
    figure->skinTone = 0x5C463C;
    figure->currentSwitch = 1;
    // The same node can be filled again: 0x5C463C is looked up backwards to index 5, and switch 1
    // to its text.
    node->fromTarget();
    EXPECT_EQ(node->skinTone, 5);
    EXPECT_EQ(node->currentSwitch, "player.normalMode");
}

TEST(PlayerNodes, SubstitutesNeitherReadNorWriteTheFigureAttributes) {
    auto sub = read<drill::nodes::SubNode>(R"(<sub angle="270" action="5" gender="2" switch="player.switchMode" )"
                                           R"(name="B" xPos="96" yPos="20"/>)");
    EXPECT_FALSE(sub->angle || sub->currentAction || sub->gender || sub->currentSwitch);
    auto rec = record("subPlayer");
    sub->toObjectData(&rec);
    // A substitute without a scale gets 0.65; one that is set is used as it is, even 1.
    EXPECT_EQ(rec.at("scale"), Value(0.65));
    sub->scale = 1;
    sub->toObjectData(&rec);
    EXPECT_EQ(rec.at("scale"), Value(1.0));
    sub->angle = 30; // even when set, not written
    EXPECT_EQ(written(*sub), R"(<sub scale="1" xPos="96" yPos="20" name="B"/>)");
    EXPECT_TRUE(sub->hasField("alpha"));  // grandparent
    EXPECT_TRUE(sub->hasField("stripes")); // parent
}

TEST(PlayerNodes, ANodeThatChangesItsListsLeavesTheOtherNodesOfItsKindAlone) {
    const char* element = R"(<player name="A" action="3" scale="2"/>)";
    auto changed = read<drill::nodes::PlayerNode>(element);
    auto other = read<drill::nodes::PlayerNode>(element);
    // These lists belong to each node, so replacing them must not touch the other one. As gender
    // is still null, changed writes only its scale.
    changed->attributes = {"scale", "action"};
    changed->attributesMap = {{"action", "gender"}};
    // Written in turn, each by its own lists.
    for (int round = 0; round < 2; ++round) {
        // Two rounds with both nodes in turn would show a layout kept from the node written
        // before.
        EXPECT_EQ(written(*changed), R"(<player scale="2"/>)");
        EXPECT_EQ(written(*other), R"(<player scale="2" action="3" name="A"/>)");
    }
    // The mapping now sends action to gender, so 3 arrives there, and on writing action takes its
    // 3 from gender. The name A is still in its field from the first read and shows once it is
    // listed.
    changed->parse(drill::xml::parse(element).document_element());
    EXPECT_EQ(changed->gender, 3);
    changed->attributes.push_back("name");
    EXPECT_EQ(written(*changed), R"(<player scale="2" action="3" name="A"/>)");
    EXPECT_EQ(written(*read<drill::nodes::PlayerNode>(element)), R"(<player scale="2" action="3" name="A"/>)");
    EXPECT_EQ(drill::nodes::PlayerNode::create()->attributes.size(), 17u);
}

TEST(ToolNodes, TypeNamesBothWays) {
    // The NoArrow names share a tool type with their arrow forms, so the type alone cannot bring
    // them back: penStraightNoArrow is saved as penStraight. originalType keeps the name as it
    // stood in the file.
    struct Case {
        const char* fileType;
        const char* toolType;
        const char* written;
    } cases[] = {
        {"penStraight", "tools.stright_line", "penStraight"},
        {"penStraightNoArrow", "tools.stright_line", "penStraight"},
        {"penStraightDottedNoArrow", "tools.stright_line_dashed", "penStraightDotted"},
        {"penArcNoArrow", "tools.arc_line", "penArc"},
        {"penArcDottedNoArrow", "tools.arc_line_dashed", "penArcDotted"},
        {"penWiggleNoArrow", "tools.wave_line", "penWiggle"},
        {"penWiggleDottedNoArrow", "tools.wave_line_dashed", "penWiggleDotted"},
        {"polygon", "tools.rectangle_shape", "polygon"},
        {"circle", "tools.oval_shape", "circle"},
        {"text", "tools.text_tool_rectangle", "text"},
        {"speechBubble", "tools.text_tool_bubble", "speechBubble"},
    };
    for (const auto& c : cases) {
        auto node = read<drill::nodes::ToolNode>(std::string("<tool type=\"") + c.fileType + "\"/>");
        EXPECT_EQ(node->get_type(), c.toolType);
        EXPECT_EQ(node->originalType, c.fileType);
        auto drawing = std::make_shared<drill_test::FakeTool>();
        drawing->record.values["type"] = std::string(c.toolType);
        auto saved = drill::nodes::ToolNode::create();
        saved->set_targetTool(drawing);
        // fromTarget() leaves the file's name in the type, while parsing leaves the tool's name;
        // set_type() maps from file name to tool name, as the next step shows.
        saved->fromTarget();
        EXPECT_EQ(saved->get_type(), c.written);
        saved->set_type(saved->get_type()); // the clipboard maps it back
        EXPECT_EQ(saved->get_type(), c.toolType);
    }
    // A type without a mapping stays as it is, and originalType stays empty.
    auto unknown = read<drill::nodes::ToolNode>(R"(<tool type="laser"/>)");
    EXPECT_EQ(unknown->get_type(), "laser");
    EXPECT_EQ(unknown->originalType, std::nullopt);
}

TEST(ToolNodes, FillInAndStrokeRules) {
    // A missing arrow stroke gives 0 for a NoArrow name and 5 otherwise, but a stored one wins in
    // both. For a straight pen line a stroke of exactly 2, or none, becomes 1.8, while a polygon
    // keeps 2 and a speech bubble's 3 becomes 1. With left and right both set, RIGHT wins; with no
    // alignment the field is null. Text positions shift by 5 and 65, so an x of 105 becomes 100
    // and a missing one -5. A br tag turns into a newline in a speech bubble but not in a text
    // drawing.
    struct Case {
        const char* element;
        const char* field;
        Value expected;
    } cases[] = {
        {R"(<tool type="penStraightNoArrow"/>)", "arrowStroke", 0.0},
        {R"(<tool type="penStraight"/>)", "arrowStroke", 5.0},
        {R"(<tool type="penStraight" penArrowStroke="2.5"/>)", "arrowStroke", 2.5},
        {R"(<tool type="penStraightNoArrow" penArrowStroke="2.5"/>)", "arrowStroke", 2.5},
        {R"(<tool type="penArcDottedNoArrow"/>)", "isDashed", true},
        {R"(<tool type="penArcNoArrow"/>)", "isDashed", false},
        {R"(<tool type="penStraight" penLineStroke="2"/>)", "lineStroke", 1.8},
        {R"(<tool type="penStraight" penLineStroke="1"/>)", "lineStroke", 1.0},
        {R"(<tool type="penStraight" penLineStroke="3"/>)", "lineStroke", 3.0},
        {R"(<tool type="penStraight" penLineStroke="2.5"/>)", "lineStroke", 2.5},
        {R"(<tool type="penStraight"/>)", "lineStroke", 1.8},
        {R"(<tool type="polygon" penLineStroke="2"/>)", "lineStroke", 2.0},
        {R"(<tool type="speechBubble" penLineStroke="3"/>)", "lineStroke", 1.0},
        {R"(<tool type="polygon" color="255"/>)", "lineColor", 255},
        {R"(<tool type="polygon"/>)", "lineColor", 0},
        {R"(<tool type="polygon"/>)", "fillColor", 16777215},
        {R"(<tool type="penWiggle"/>)", "wiggleCount", 30},
        {R"(<tool type="penWiggle" wiggleAmplitude="4"/>)", "wiggleAmplitude", 4},
        {R"(<tool type="text" leftAlign="true" rightAlign="true"/>)", "textAlign", std::string("RIGHT")},
        {R"(<tool type="text"/>)", "textAlign", Value()},
        {R"(<tool type="text"/>)", "xPos", -5.0},
        {R"(<tool type="text"/>)", "yPos", -65.0},
        {R"(<tool type="text" xPos="105" yPos="265"/>)", "xPos", 100.0},
        {R"(<tool type="speechBubble"><![CDATA[a<br>b]]></tool>)", "text", std::string("a\nb")},
        {R"(<tool type="text"><![CDATA[a<br>b]]></tool>)", "text", std::string("a<br>b")},
        {R"(<tool type="speechBubble"/>)", "text", Value()},
    };
    for (const auto& c : cases) {
        FakeRecord rec;
        rec.values = {{"xPos", 0.0}, {"yPos", 0.0}};
        read<drill::nodes::ToolNode>(c.element)->toObjectData(&rec);
        EXPECT_EQ(rec.at(c.field), c.expected) << c.element << " " << c.field;
    }
}

TEST(ToolNodes, WrittenFromTheDrawing) {
    auto line = std::make_shared<drill_test::FakeTool>();
    // wiggleCount is in the record but is not written for a straight line, and the stroke of 1.8
    // is saved as it stands, not as 2.
    line->record.values = {{"type", std::string("tools.stright_line")}, {"points", std::string("1,2,3,4")},
                           {"color", 255}, {"lineStroke", 1.8}, {"arrowStroke", 5.0}, {"angle", 0.0},
                           {"isLocked", false}, {"wiggleCount", 30}};
    // The drawing's x() and y() are what is saved, with the loading shift undone: 100 + 5 and 200
    // + 65.
    line->displayX = 100;
    line->displayY = 200;
    auto node = drill::nodes::ToolNode::create();
    node->set_targetTool(line);
    node->fromTarget();
    EXPECT_EQ(written(*node), R"(<tool alpha="1" angle="0" childIndex="0" isLocked="false" scale="1" xPos="105" )"
                              R"(yPos="265" type="penStraight" color="255" points="1,2,3,4" penArrowStroke="5" )"
                              R"(penLineStroke="1.8"/>)");
    auto arc = std::make_shared<drill_test::FakeTool>();
    // For an arc the curve in pointsBezier is saved under points, and the record's own points are
    // not used.
    arc->record.values = {{"type", std::string("tools.arc_line")}, {"points", std::string("sampled")},
                          {"pointsBezier", std::string("1,2,3,4,5,6")}};
    auto arcNode = drill::nodes::ToolNode::create();
    arcNode->set_targetTool(arc);
    arcNode->fromTarget();
    EXPECT_EQ(arcNode->points, "1,2,3,4,5,6");
    EXPECT_EQ(arcNode->pointsArray, "");
    auto bubble = std::make_shared<drill_test::FakeTool>();
    // The text holds both a CDATA end and a newline, and must survive writing and reading.
    bubble->record.values = {{"type", std::string("tools.text_tool_bubble")}, {"text", std::string("x]]>y\nz")},
                             {"textAlign", std::string("CENTER")}, {"textSize", 12}};
    auto bubbleNode = drill::nodes::ToolNode::create();
    bubbleNode->set_targetTool(bubble);
    bubbleNode->fromTarget();
    const auto text = written(*bubbleNode);
    EXPECT_NE(text.find(R"(fontSize="12" leftAlign="false" centerAlign="true" rightAlign="false")"), std::string::npos);
    auto back = read<drill::nodes::ToolNode>(text);
    EXPECT_EQ(back->text, "x]]>y\nz");
    // Unbound, a text drawing writes no content instead of failing.
    bubbleNode->set_targetTool(nullptr);
    EXPECT_EQ(written(*bubbleNode).find("CDATA"), std::string::npos);
    auto drawing = std::make_shared<drill_test::FakeTool>();
    auto alphaNode = read<drill::nodes::ToolNode>(R"(<tool alpha="0.4" xPos="9" yPos="9"/>)");
    alphaNode->set_targetTool(drawing);
    // For a tool, toTarget() passes on the transparency but leaves the drawing where it is.
    alphaNode->toTarget();
    EXPECT_EQ(drawing->transparency, 0.4);
    EXPECT_EQ(drawing->posX, 0); // no position applied
    EXPECT_THROW(read<drill::nodes::ToolNode>(R"(<tool type="text"><b/></tool>)"), std::runtime_error);
}

} // namespace

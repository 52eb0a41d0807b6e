/*
 * Runs drill and session fixtures through the XML printer, the validator and the node reader. The
 * text tests compare whole texts byte for byte; where a file is involved they work on copies in a
 * temporary folder, because getContent can rewrite what it reads. The read tests build a DrillData
 * straight from a parsed fixture and check the typed values in its nodes.
 */
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "drill/Printer.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ToolNode.h"
#include "drill/TestFiles.h"
#include "drill/XmlText.h"
#include "documents/CorruptFile.h"
#include "documents/DrillValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using drill_test::fixture;
using drill_test::TempDir;

// Texts as this program stores them after the thumbnail step: the validator must leave them untouched.
const char* const kStoredFixtures[] = {"full-b.drl",          "blank-b.drl",      "legacy-tools.drl",
                                       "hex-colours.drl",     "subs-forbidden.drl", "unknown-kinds.drl",
                                       "huge-numbers.drl",    "monday.ses"};
// Texts the validator repairs, with what it must make of them.
const char* const kRepairFixtures[] = {"repair-declaration.drl", "repair-root.drl", "repair-notes-tools.drl",
                                       "repair-sessions.ses", "repair-training.ses"};

// Two separate promises are checked for each text: parsing and printing gives back the same bytes,
// and the validator returns the text while leaving the file's content and time as they were.
TEST(DrillConformanceText, StoredTextsPrintBackByteForByteAndAreNotRewritten) {
    TempDir dir;
    for (const auto* name : kStoredFixtures) {
        const auto text = fixture(name);
        EXPECT_EQ(drill::Printer::print(drill::xml::parse(text)), text) << name;
        const auto path = dir.copyFixture(name);
        // Taken before getContent runs, since that call is the one that might touch the file.
        const auto before = drill_test::mtimeOf(path);
        EXPECT_EQ(utils::DrillValidator::getContent(path), text) << name;
        EXPECT_EQ(drill_test::readText(path), text) << name;
        EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before)) << name;
    }
}

TEST(DrillConformanceText, RepairsChangeExactlyWhatTheRulesName) {
    TempDir dir;
    for (const auto* name : kRepairFixtures) {
        const auto path = dir.copyFixture(name);
        const auto before = drill_test::mtimeOf(path);
        // Each repaired text has a partner fixture: repair-root.drl is compared with
        // repair-root.drl.expected.
        const auto expected = fixture(std::string(name) + ".expected");
        EXPECT_EQ(utils::DrillValidator::getContent(path), expected) << name;
        // The repair is written back to disk as well as returned, so the next read of the file
        // starts from the repaired text.
        EXPECT_EQ(drill_test::readText(path), expected) << name;
        // Although the content was rewritten, the file keeps its old modification time, so a
        // repair does not look like an edit by the user.
        EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before)) << name;
    }
}

TEST(DrillConformanceText, TheDocumentLayoutBecomesTheStoredLayout) {
    // Layout A (as the document prints) loses its final line break and gains the arrow stroke of non-line tools;
    // with its thumbnail filled it is layout B.
    const auto repaired = utils::DrillValidator::validateDrill(fixture("full-a.drl"));
    // Matches a filled thumbnail. The character class stops at the first closing bracket, which
    // works because base64 text contains none. Emptying the element in layout B makes it
    // comparable with the repaired layout A, whose thumbnail is still empty.
    const std::regex thumbnail("<thumbnail><!\\[CDATA\\[[^\\]]*\\]\\]></thumbnail>");
    EXPECT_EQ(repaired, std::regex_replace(fixture("full-b.drl"), thumbnail, "<thumbnail/>"));
    EXPECT_EQ(utils::DrillValidator::validateDrill(fixture("blank-a.drl")),
              std::regex_replace(fixture("blank-b.drl"), thumbnail, "<thumbnail/>"));
}

TEST(DrillConformanceText, EmptyAndTruncatedFilesAreCorrupt) {
    TempDir dir;
    for (const auto* name : {"empty.drl", "truncated.drl"}) {
        const auto path = dir.copyFixture(name);
        try {
            utils::DrillValidator::getContent(path);
            // ADD_FAILURE records the failure and lets the loop go on to the next file; FAIL would
            // leave the test here.
            ADD_FAILURE() << name;
        } catch (const utils::CorruptFile& e) {
            EXPECT_STREQ(e.what(), "Drill is corrupt");
            // The exception carries the text as it was read, so a handler can still get at the
            // content of a file that could not be used.
            EXPECT_EQ(e.fileContent, fixture(name));
        }
        // A corrupt file is left on disk unchanged; no attempt at a repair is stored.
        EXPECT_EQ(drill_test::readText(path), fixture(name));
    }
}

// Goes around loadXml and loadFromFile, so a read test needs no store and does not replace the
// current drill through them.
std::shared_ptr<drill::DrillData> readDrill(const char* name) {
    auto drill = drill::DrillData::create(name);
    // The parsed document is a temporary that ends with this statement. The nodes are used long
    // afterwards, so they must not keep references into it.
    drill->parse(drill::xml::parse(fixture(name)).document_element());
    return drill;
}

// The size assertions come before the indexing on purpose: with too few items the test has to stop
// rather than read past the end of a vector.
TEST(DrillConformanceRead, EveryValueIsReachableThroughTheNodes) {
    const auto drill = readDrill("full-b.drl");
    EXPECT_EQ(drill->backType, "blue_back");
    EXPECT_EQ(drill->field, 3);
    EXPECT_EQ(drill->fieldZoom, 1.25);
    EXPECT_EQ(drill->panZoomCompXPos, -12.5);
    EXPECT_EQ(drill->showLines, false);
    EXPECT_EQ(drill->version, "4.4.1");
    ASSERT_TRUE(drill->thumbnail->bitmapData);
    EXPECT_EQ(drill->thumbnail->bitmapData->width(), 8);
    EXPECT_EQ(drill->thumbnail->bitmapData->height(), 6);

    EXPECT_TRUE(drill->players->showName);
    const auto players = drill->players->itemsAs<drill::nodes::PlayerNode>();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->name, "Åsa Lindqvist");
    EXPECT_EQ(players[0]->angle, 90);
    EXPECT_EQ(players[0]->skinTone, 2);
    EXPECT_EQ(players[0]->currentSwitch, "player.normalMode");
    EXPECT_EQ(players[1]->name, "O'Neil \"Tiny\" & Co");
    EXPECT_EQ(players[1]->isLocked, true);
    // Colours are held as plain integers: 255 * 65536 + 255 * 256 = 16776960, which is 0xFFFF00.
    EXPECT_EQ(players[1]->stripesColor, types::Color{16776960});
    EXPECT_FALSE(players[1]->skinTone);
    // Goalkeepers sit in a list of their own but are read as the same node type as players.
    const auto keepers = drill->goalkeepers->itemsAs<drill::nodes::PlayerNode>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->currentAction, 9);
    EXPECT_EQ(keepers[0]->name, "Григорий");
    const auto subs = drill->subs->itemsAs<drill::nodes::SubNode>();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->name, "李雷");
    EXPECT_EQ(subs[0]->scale, 0.65);

    const auto equipment = drill->equipments->itemsAs<drill::nodes::EquipmentNode>();
    ASSERT_EQ(equipment.size(), 10u);
    const char* kinds[] = {"ball", "cone", "disc", "goal", "goal_3d", "hurdle", "ladder", "pole", "ring", "wallman"};
    // The items keep the order of the document, so the fixed indexes below are reliable: index 3
    // is "goal" and index 4 is "goal_3d".
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(equipment[i]->type, kinds[i]);
    EXPECT_EQ(equipment[4]->angle, 117);
    EXPECT_EQ(equipment[3]->color, 0);

    const auto tools = drill->tools->itemsAs<drill::nodes::ToolNode>();
    ASSERT_EQ(tools.size(), 10u);
    EXPECT_EQ(tools[0]->get_type(), "tools.stright_line");
    // A curve's points go into pointsBezier, and pointsArray is then empty.
    EXPECT_EQ(tools[2]->pointsBezier, "10,20,60,5,110,120");
    EXPECT_EQ(tools[2]->pointsArray, "");
    EXPECT_EQ(tools[5]->wiggleAmplitude, 4);
    EXPECT_EQ(tools[6]->fillAlpha, 0.35);
    // The sequence ]]> ends a CDATA section, so this text cannot stand in a single section as it
    // is. It has to come back in one piece, with the <br> kept as plain characters.
    EXPECT_EQ(tools[8]->text, "Close the gap <br> then press ]]> hard");
    EXPECT_EQ(tools[8]->centerAlign, true);
    EXPECT_EQ(tools[9]->text, "Go!\nNow, 速く");
    // The points stay one string, with a ##name:x,y entry for each of the four control points; the
    // reader does not split them.
    EXPECT_EQ(tools[9]->points, "##ctrl1:0,0##ctrl2:100,0##ctrl3:100,60##ctrl4:40,90");

    const auto& training = *drill->notes->training;
    EXPECT_EQ(training.date, "05/Jan/2025");
    EXPECT_EQ(training.duration, 45);
    // The level is a list kept as text, so it is compared as a string and not as a number.
    EXPECT_EQ(training.level, "0, 4");
    // The drill stores an index into this table, not the label. Reordering the table would change
    // the meaning of stored drills; the same holds for the formations below.
    EXPECT_EQ(drill::nodes::TrainingNode::PITCH_AREAS[training.measurement], "Full Pitch");
    EXPECT_EQ(training.coachingPoints->text, "Keep ]]> the shape & <width>");
    EXPECT_EQ(training.description->text, "Line one\n\tLine two");
    EXPECT_EQ(training.objective->text, "Win <br> the ball");
    EXPECT_EQ(training.progression->text, "");
    EXPECT_EQ(training.title->text, "Rondo 4v2 – “pressing”");
    const auto& match = *drill->notes->match;
    EXPECT_EQ(drill::nodes::MatchNode::FORMATIONS[match.formation].label, "1-1-2");
    EXPECT_EQ(match.notes->text, "Inner match notes");
    EXPECT_EQ(match.coachName->text, "José Müller");
}

TEST(DrillConformanceRead, LegacyAndOddInput) {
    const auto legacy = readDrill("legacy-tools.drl")->tools->itemsAs<drill::nodes::ToolNode>();
    ASSERT_EQ(legacy.size(), 6u);
    // An old type name is translated on reading: "penArcDottedNoArrow" becomes
    // "tools.arc_line_dashed". The old name stays available in originalType.
    EXPECT_EQ(legacy[3]->get_type(), "tools.arc_line_dashed");
    EXPECT_EQ(legacy[3]->originalType, "penArcDottedNoArrow");
    const auto hex = readDrill("hex-colours.drl")->players->itemsAs<drill::nodes::PlayerNode>();
    EXPECT_EQ(hex[0]->shirtCol, types::Color{16711680});
    EXPECT_EQ(hex[0]->socksCol, types::Color{255});
    EXPECT_EQ(hex[2]->skinTone, -1);
    const auto subs = readDrill("subs-forbidden.drl")->subs->itemsAs<drill::nodes::SubNode>();
    // After reading, a sub has none of these four values set. They are tested for presence, so a
    // stored zero or an empty string would fail here too.
    EXPECT_FALSE(subs[0]->angle || subs[0]->gender || subs[0]->currentAction || subs[0]->currentSwitch);
    const auto odd = readDrill("unknown-kinds.drl");
    EXPECT_EQ(odd->equipments->items.size(), 3u); // the "cone" element is an equipment node too
    const auto huge = readDrill("huge-numbers.drl");
    // The angle is dereferenced because it may be unset; here it must be set and infinite, as a
    // double too large to represent is.
    EXPECT_TRUE(std::isinf(*huge->equipments->itemsAs<drill::nodes::EquipmentNode>()[1]->angle));
    // The whole-number field comes out as the largest 32-bit value, without wrapping to a negative
    // one.
    EXPECT_EQ(huge->field, 2147483647);
}

} // namespace

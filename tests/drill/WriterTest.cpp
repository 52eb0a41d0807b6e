/*
 * Checks the XML text that drill nodes write straight to a string, in two ways: against a print of
 * their serialized tree, and against recorded lengths and digests. Stored drill files are parsed
 * and loaded through DrillData, while drillHolding builds drills full of difficult texts and
 * numbers; both kinds go through toXml, indented and compact. Loading a drill also makes it the
 * one that the static getDrillXML writes, so the fixture puts a blank drill back after each test.
 * The fixture also fixes the clock used for notes, since undated notes would otherwise change the
 * bytes from day to day.
 */
#include "drill/DrillData.h"
#include "drill/FakePitch.h"
#include "drill/Printer.h"
#include "drill/TestFiles.h"
#include "drill/XmlText.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/Today.h"
#include "drill/nodes/ToolNode.h"
#include "drill/nodes/TrainingNode.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include "../../bench/DrillGenerator.h"
#include "support/ScopedHook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace {

using drill::DrillData;
using namespace drill::nodes;

// The text the nodes write straight, indented and compact, against the printed tree of the same nodes.
void expectSameAsTree(const drill::Node& node, const std::string& what) {
    // The node is serialized once into a fresh document, and both layouts are printed from it.
    // Both checks are EXPECTs, so one run shows whether the indented form, the compact form or
    // both differ.
    pugi::xml_document doc;
    node.serialize(doc);
    EXPECT_EQ(node.toXml(true), drill::Printer::print(doc, true)) << what;
    EXPECT_EQ(node.toXml(false), drill::Printer::print(doc, false)) << what;
}

class Writer : public ::testing::Test {
protected:
    // Notes read without a date carry today's; the recorded texts were written on 28 December 2026.
    void SetUp() override {
        // The empty sink swallows trace messages for as long as the hook lives. The clock value is
        // noon UTC, so zone offsets of less than twelve hours still fall on the same calendar day.
        hooks.push_back(testsupport::scopedTraceSink([](const std::string&) {}));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&setNotesClock, [] { return std::time_t{1798459200}; }));
    }
    void TearDown() override {
        // The hooks end first; then a blank drill replaces the last one loaded, so the next test
        // does not start from it.
        hooks.clear();
        DrillData::blank();
    }
    std::vector<testsupport::ScopedHook> hooks;
};

TEST_F(Writer, EveryStoredDrillWritesAsItsTreePrints) {
    // Counts the drills that were really compared. Without the lower bound at the end, the test
    // would also pass with empty folders or with a reader that refuses every file.
    int compared = 0;
    for (const auto* folder : {VELLORA_FIXTURES_DIR "/drl", VELLORA_FIXTURES_DIR "/pitch",
                               VELLORA_SOURCE_DIR "/fuzz/regressions/drill"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto name = entry.path().filename().string();
            if (!name.ends_with(".drl")) continue;
            std::shared_ptr<DrillData> drill;
            try {
                drill = DrillData::loadXml(drill::xml::parse(drill_test::readText(entry.path().string())), name);
            } catch (const std::exception&) {
                continue; // a text the reader refuses prints nothing
            }
            expectSameAsTree(*drill, name);
            // getDrillXML takes no node and writes the current drill, so this has to run before
            // the next loadXml replaces that drill.
            EXPECT_EQ(DrillData::getDrillXML(), drill::Printer::print(drill->serialize(), true)) << name;
            ++compared;
        }
    }
    EXPECT_GE(compared, 15);
}

// A text box or speech bubble bound to a drawing whose record holds `text`.
std::shared_ptr<ToolNode> boundTextTool(const char* toolType, const std::optional<std::string>& text) {
    // With no text the record lacks the "text" key altogether, which is a different case from a
    // key holding an empty string.
    auto drawing = std::make_shared<drill_test::FakeTool>();
    drawing->record.values = {{"type", std::string(toolType)}};
    if (text) drawing->record.values["text"] = *text;
    auto node = ToolNode::create();
    // The target has to be set before fromTarget, which reads the type and text out of the
    // drawing's record.
    node->set_targetTool(drawing);
    node->fromTarget(); // the type becomes the file name, "text" or "speechBubble"
    return node;
}

// Every object kind, with the text in every attribute and element text that takes one.
std::shared_ptr<DrillData> drillHolding(const std::string& text, double number) {
    auto drill = DrillData::create(text);
    drill->backType = text;
    drill->grassType = text;
    drill->version = text;
    drill->fieldZoom = number;
    drill->showGoals = true;
    drill->players->showName = true;
    // Takes any node pointer, fills in the placement fields and hands the same pointer back, so
    // calls nest: player(placed(PlayerNode::create())).
    const auto placed = [&](auto node) {
        node->alpha = number;
        node->angle = -number;
        // Extreme values for the number formatting: the lowest 32-bit integer, 0.1 + 0.2 (which
        // needs 17 significant digits, 0.30000000000000004), a very large exponent, and a zero
        // with a minus sign.
        node->childIndex = std::numeric_limits<std::int32_t>::min();
        node->isLocked = false;
        node->scale = 0.1 + 0.2;
        node->xPos = 1e300;
        node->yPos = -0.0;
        return node;
    };
    const auto player = [&](auto p) {
        p->name = text;
        p->currentSwitch = text;
        p->shirtCol = types::Color{0xFF0000};
        p->skinTone = 3;
        return p;
    };
    drill->players->addItem(player(placed(PlayerNode::create())));
    drill->goalkeepers->addItem(player(placed(PlayerNode::create())));
    drill->goalkeepers->addItem(PlayerNode::create()); // nothing set
    drill->subs->addItem(player(placed(SubNode::create())));
    auto equipment = placed(EquipmentNode::create());
    equipment->type = text;
    equipment->color = -1;
    drill->equipments->addItem(equipment);
    auto line = placed(ToolNode::create());
    line->set_type(std::string("penWiggleDotted"));
    line->points = line->pointsArray = line->pointsBezier = text;
    line->penLineStroke = number;
    line->bold = true;
    line->text = text; // an unbound drawing writes no text
    drill->tools->addItem(line);
    // Here the type itself is the awkward text, so the writer also meets type names that are empty
    // or contain markup.
    auto unknown = ToolNode::create();
    unknown->set_type(text);
    drill->tools->addItem(unknown);
    drill->tools->addItem(boundTextTool("tools.text_tool_rectangle", text));
    drill->tools->addItem(boundTextTool("tools.text_tool_bubble", text));
    drill->tools->addItem(boundTextTool("tools.text_tool_rectangle", std::nullopt));
    drill->thumbnail->text = text;
    auto& training = *drill->notes->training;
    training.date = training.level = text;
    // The loop walks over addresses of the owning pointers, hence the double step (*t)->text; each
    // element is changed in place.
    for (auto* t : {&training.title, &training.description, &training.coachingPoints, &training.objective,
                    &training.progression})
        (*t)->text = text;
    auto& match = *drill->notes->match;
    match.date = text;
    for (auto* t : {&match.title, &match.notes, &match.opposition, &match.venue, &match.coachName}) (*t)->text = text;
    return drill;
}

TEST_F(Writer, AwkwardTextsAndNumbersWriteAsTheirTreePrints) {
    // Strings with a zero byte are given an explicit length, because construction from a plain
    // literal would stop at that byte: "cut\0after" is 9 bytes, not 3. The literal after \x9C is
    // split because the "b" of "bung" would otherwise be read as one more hex digit.
    const std::string texts[] = {"",
                                 " ",
                                 " \n\t\r ",
                                 "plain",
                                 "a \"q\" & 'p' <b>c</b> &amp; &#039;",
                                 "line\nbreak\r\nand\ttab",
                                 "\xC3\x9C" "bung \xE2\x80\x93 \xC2\xBD \xE2\x9A\xBD \xE6\x97\xA5",
                                 "]]>",
                                 " ]]>  ",
                                 "a]]>b]]]]>>c",
                                 "]]",
                                 std::string("cut\0after", 9),
                                 std::string("\0", 1),
                                 std::string(" \0x", 3)};
    const double numbers[] = {0.5, std::nan(""), std::numeric_limits<double>::infinity(), -1e-300, 123456789012345678.0};
    std::size_t n = 0;
    for (const auto& text : texts) {
        // The numbers rotate independently of the texts: 14 texts over 5 numbers, so the sixth
        // text gets 0.5 again and each number is used at least twice.
        const auto drill = drillHolding(text, numbers[n++ % std::size(numbers)]);
        expectSameAsTree(*drill, "text: " + text);
    }
    // Missing children and empty lists.
    auto sparse = DrillData::create();
    // Null pointers at several depths: a child of the drill, one of the notes, one inside the
    // training notes, and a whole list.
    sparse->thumbnail = nullptr;
    sparse->notes->match = nullptr;
    sparse->notes->training->title = nullptr;
    sparse->tools = nullptr;
    expectSameAsTree(*sparse, "sparse");
}

// Every text the writer gives for the stored drills, the awkward drills above and the benchmarks' generated drill,
// indented and compact, by name.
std::vector<std::pair<std::string, std::string>> writtenTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const auto add = [&](const std::string& name, const drill::Node& node) {
        texts.emplace_back(name + " indented", node.toXml(true));
        texts.emplace_back(name + " compact", node.toXml(false));
    };
    for (const std::string folder : {"tests/fixtures/drl", "tests/fixtures/pitch", "fuzz/regressions/drill"}) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(VELLORA_SOURCE_DIR "/" + folder))
            if (entry.path().extension() == ".drl") names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting gives the same sequence on every
        // run.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            // A file that throws adds no entry. If it has a recorded one, the size comparison in
            // the test below reveals the loss.
            try {
                const auto text = drill_test::readText(VELLORA_SOURCE_DIR "/" + folder + "/" + name);
                add(folder + "/" + name, *DrillData::loadXml(drill::xml::parse(text), name));
            } catch (const std::exception&) {
            }
        }
    }
    const std::string awkward[] = {"", " \n\t\r ", "a \"q\" & 'p' <b>c</b> &amp; &#039;", "\xC3\x9C" "bung \xE2\x80\x93",
                                   "a]]>b]]]]>>c", std::string("cut\0after", 9)};
    const double numbers[] = {0.5, std::nan(""), std::numeric_limits<double>::infinity(), -1e-300,
                              123456789012345678.0, 0.1 + 0.2, 1.0 / 3, 2.5e-5, -7.25};
    // Each text meets each number here: 6 times 9 drills, two layouts each, 108 entries. The names
    // are built from the array positions ("awkward 0 3 compact"), so inserting or reordering
    // values shifts the names and no longer matches the recorded list; new values belong at the
    // end, together with new records.
    for (std::size_t t = 0; t < std::size(awkward); ++t)
        for (std::size_t n = 0; n < std::size(numbers); ++n)
            add("awkward " + std::to_string(t) + " " + std::to_string(n), *drillHolding(awkward[t], numbers[n]));
    for (const int variant : {0, 1, 7})
        add("generated " + std::to_string(variant),
            *DrillData::loadXml(drill::xml::parse(bench_support::generatedDrill(variant)), "g"));
    return texts;
}

// 64-bit FNV-1a.
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // The loop variable is unsigned char so that bytes above 0x7F are not sign-extended before the
    // xor. The product wraps modulo 2^64, and an empty text yields the start value.
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The bytes written are those this program has always written: each text's length and digest as recorded in
// "written-drills.txt" (name, tab, length, tab, digest in hex).
TEST_F(Writer, WritesTheBytesItAlwaysWrote) {
    std::map<std::string, std::pair<std::size_t, std::string>> recorded;
    std::istringstream lines(drill_test::readText(VELLORA_FIXTURES_DIR "/written-drills.txt"));
    for (std::string line; std::getline(lines, line);) {
        // For "a\t5\tff" the tabs are at 1 and 3, so the name is "a", the length is the 1
        // character from position 2, and the digest starts at 4. A name must not contain a tab.
        const auto tab = line.find('\t'), second = line.find('\t', tab + 1);
        recorded[line.substr(0, tab)] = {std::stoull(line.substr(tab + 1, second - tab - 1)), line.substr(second + 1)};
    }
    const auto texts = writtenTexts();
    // Equal counts together with the lookup of each name below catch both a missing and an
    // additional text.
    EXPECT_EQ(texts.size(), recorded.size());
    for (const auto& [name, text] : texts) {
        const auto it = recorded.find(name);
        // This one is an ASSERT because the iterator is dereferenced just below.
        ASSERT_NE(it, recorded.end()) << name;
        // Sixteen hex digits and the terminating zero. The padding to 16 matters, since the digest
        // is compared as text.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest(text)));
        EXPECT_EQ(text.size(), it->second.first) << name;
        EXPECT_EQ(hex, it->second.second) << name;
    }
}

} // namespace

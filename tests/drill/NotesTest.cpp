/*
 * Checks how notes are filled when nothing is stored and how stored values are read and written.
 * SetUp() fixes the zone and the clock before each test, because a new NotesNode stamps the
 * current day into its training and match parts; a node made earlier would carry the real date.
 * read() then parses a text into such a node.
 */
#include "drill/DrillData.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/Today.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class NotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // 5 January 2025
        hooks.push_back(
            testsupport::ScopedHook::viaSetter(&drill::nodes::setNotesClock, [] { return std::time_t{1736078400}; }));
    }
    // Drops the hooks, and with them the fixed clock, at the end of each test.
    void TearDown() override { hooks.clear(); }
    std::vector<testsupport::ScopedHook> hooks;

    static std::shared_ptr<drill::nodes::NotesNode> read(const std::string& xml) {
        auto notes = drill::nodes::NotesNode::create();
        notes->parse(drill::xml::parse(xml).document_element());
        return notes;
    }
};

TEST_F(NotesTest, NewNotesCarryTodayAndTheDefaults) {
    const auto notes = drill::nodes::NotesNode::create();
    EXPECT_EQ(notes->training->date, "5/Jan/2025");
    EXPECT_EQ(notes->match->date, "5/Jan/2025");
    // The formation is an index into FORMATIONS, so reordering that table would change the meaning
    // of saved drills.
    EXPECT_EQ(notes->match->formation, 1);
    EXPECT_EQ(drill::nodes::MatchNode::FORMATIONS[1].label, "4-3-3");
    EXPECT_EQ(drill::nodes::MatchNode::FORMATIONS[1].gameSize, "11 v 11");
    EXPECT_EQ(drill::nodes::MatchNode::FORMATIONS[17].gameSize, "9 v 9");
    EXPECT_EQ(drill::nodes::MatchNode::FORMATIONS[74].label, "1-1-2");
    EXPECT_EQ(drill::nodes::TrainingNode::PITCH_AREAS[12], "18 Yard Box Area");
    EXPECT_EQ(notes->training->level, "");
    EXPECT_EQ(notes->training->title->tagName, "title");
    // A drill without notes reads as notes of the day of reading, and writes them.
    auto drill = drill::DrillData::create();
    drill->parse(drill::xml::parse("<dril/>").document_element());
    EXPECT_EQ(drill->notes->training->date, "5/Jan/2025");
}

TEST_F(NotesTest, ValuesAsStored) {
    // Stored values are not checked for range: the hour 24 and the formation -1 pass through, the
    // date keeps its leading zero, and a duration without digits becomes 0. Of the two training
    // elements the first is read, so the duration 5 is ignored.
    const auto notes = read(R"(<notes><training date="01/Jan/2022" duration="abc" hour="24" level="0, 4" playersNo="29">)"
                            R"(<title><![CDATA[   ]]></title></training><training duration="5"/>)"
                            R"(<match formation="-1"><notes><![CDATA[inner]]></notes></match></notes>)");
    EXPECT_EQ(notes->training->date, "01/Jan/2022");
    EXPECT_EQ(notes->training->duration, 0);
    EXPECT_EQ(notes->training->hour, 24);
    EXPECT_EQ(notes->training->level, "0, 4");
    EXPECT_EQ(notes->training->playersNo, 29);
    EXPECT_EQ(notes->training->title->text, "   ");
    EXPECT_EQ(notes->match->formation, -1);
    EXPECT_EQ(notes->match->notes->text, "inner");
    pugi::xml_document doc;
    notes->serialize(doc);
    const auto text = drill::Printer::print(doc, true);
    EXPECT_NE(text.find("\t\t<title/>\n"), std::string::npos) << "white space only is written empty";
    EXPECT_NE(text.find("\t\t<notes><![CDATA[inner]]></notes>\n"), std::string::npos);
    // The blanks are lost on the way through the file, so the title comes back empty.
    EXPECT_EQ(read(text)->training->title->text, "");
}

} // namespace

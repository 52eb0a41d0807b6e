#include "drill/Printer.h"
#include "drill/TestFiles.h"
#include "drill/XmlText.h"
#include "utils/CorruptFile.h"
#include "utils/DrillValidator.h"

#include <gtest/gtest.h>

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

TEST(DrillConformanceText, StoredTextsPrintBackByteForByteAndAreNotRewritten) {
    TempDir dir;
    for (const auto* name : kStoredFixtures) {
        const auto text = fixture(name);
        EXPECT_EQ(drill::Printer::print(drill::xml::parse(text)), text) << name;
        const auto path = dir.copyFixture(name);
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
        const auto expected = fixture(std::string(name) + ".expected");
        EXPECT_EQ(utils::DrillValidator::getContent(path), expected) << name;
        EXPECT_EQ(drill_test::readText(path), expected) << name;
        EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before)) << name;
    }
}

TEST(DrillConformanceText, TheDocumentLayoutBecomesTheStoredLayout) {
    // Layout A (as the document prints) loses its final line break and gains the arrow stroke of non-line tools;
    // with its thumbnail filled it is layout B.
    const auto repaired = utils::DrillValidator::validateDrill(fixture("full-a.drl"));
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
            ADD_FAILURE() << name;
        } catch (const utils::CorruptFile& e) {
            EXPECT_STREQ(e.what(), "Drill is corrupt");
            EXPECT_EQ(e.fileContent, fixture(name));
        }
        EXPECT_EQ(drill_test::readText(path), fixture(name));
    }
}

} // namespace

/*
 * Pins down how a session is written to and read from its file, by comparing whole printed texts
 * and single fields. read() parses text into a fresh model and print() turns a model back into
 * text, so the two together check that a round trip changes nothing. Other tests cover a failed
 * read into the shared model, a pass through the store, translated values, age groups and the tile
 * picture. A drill has to be put into lib before a session that names it is read, because reading
 * drops drills the store does not hold.
 */
#include "SessionLibrary.h"
#include "common/Translations.h"
#include "drill/Printer.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "documentstore/FileSystemInterface.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using popups::sessionPlanner::LayoutType;
using popups::sessionPlanner::SelectedNotes;
using popups::sessionPlanner::SessionModel;
using popups::sessionPlanner::SessionValues;
using session_test::sesFixture;

// Prints the first child of what serialize() returns, which is the session element, so the
// expected texts begin with "<session".
std::string print(const SessionModel& model) { return drill::Printer::print(model.serialize().first_child()); }

class SessionFileTest : public ::testing::Test {
protected:
    session_test::SessionLibrary lib;

    // Uses a new model for each call, so nothing from an earlier read can hide a field that this
    // one failed to set.
    std::shared_ptr<SessionModel> read(const std::string& text) {
        auto model = SessionModel::create();
        model->deserialize(text, false, true);
        return model;
    }
};

TEST_F(SessionFileTest, WrittenBytesFollowTheFileFormAndReadBackEqual) {
    lib.putDrill("Warm-ups/Rondo 4v2.drl");
    lib.putDrill("Тренировки/東京.drl");
    struct Case {
        const char* what;
        std::string name;
        std::string objective;
        std::string path;
        std::string expected;
    };
    // An objective of nothing but blanks is written as an empty element. The text "a]]>b" cannot
    // stand in one CDATA section, because "]]>" would end it, so it is split: the first section
    // holds "a]]" and the second starts with ">b", and reading joins them again.
    const std::vector<Case> cases{
        {"escaped attributes, blank objective", "Tom's <A&B> \"x\"", " \t\n ", "Warm-ups/Rondo 4v2.drl",
         R"(<session name="Tom&#039;s &lt;A&amp;B&gt; &quot;x&quot;" layout="2" version="4.4.1">)"
         R"(<drill path="Warm-ups/Rondo 4v2.drl" objectiveSelected="false" descriptionSelected="true" )"
         R"(coachingSelected="true" progressionSelected="false"/><notes><training date="5/Mar/2024" hour="N/A" )"
         R"(min="N/A" duration="N/A" level=""><objective/></training></notes></session>)"},
        {"CDATA end and line breaks, non-Latin names", "Сессия 東京", "a]]>b\r\nline 2\n", "Тренировки/東京.drl",
         R"(<session name="Сессия 東京" layout="2" version="4.4.1"><drill path="Тренировки/東京.drl" )"
         R"(objectiveSelected="false" descriptionSelected="true" coachingSelected="true" progressionSelected="false"/>)"
         "<notes><training date=\"5/Mar/2024\" hour=\"N/A\" min=\"N/A\" duration=\"N/A\" level=\"\"><objective>"
         "<![CDATA[a]]]]><![CDATA[>b\r\nline 2\n]]></objective></training></notes></session>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = SessionModel::create();
        // Set to a fixed value because the model writes it into the version attribute, which the
        // expected text spells out.
        model->VERSION = "4.4.1";
        model->name = c.name;
        model->objective = c.objective;
        // What the case leaves unset is written from defaults: layout 2, the date, the N/A times,
        // and description and coaching selected.
        model->drillVOModels.push_back(popups::sessionPlanner::DrillVOModel::create(c.path));
        EXPECT_EQ(print(*model), c.expected);

        const auto back = read(c.expected);
        EXPECT_EQ(back->name, c.name);
        // Blanks alone read back as an empty objective, while line breaks inside a text must
        // survive exactly. That includes "\r\n", which XML parsers commonly turn into "\n".
        EXPECT_EQ(back->objective, c.objective.find_first_not_of(" \t\n") == std::string::npos ? "" : c.objective);
        ASSERT_EQ(back->drillVOModels.size(), 1u);
        EXPECT_EQ(back->drillVOModels[0]->path, c.path);
        back->VERSION = "4.4.1";
        // Writing the model that was just read must give the same bytes, so opening and saving
        // does not alter a file.
        EXPECT_EQ(print(*back), c.expected);
    }
}

TEST_F(SessionFileTest, ReaderTolerancesAndTheEarlierForm) {
    lib.putDrill("a.drl");
    struct Case {
        const char* what;
        std::string text;
        std::string name, layout, date, hour, min, duration, level, objective;
        std::size_t drills;
        // Left empty in rows that expect no drills, where there is no first drill to look at.
        std::optional<SelectedNotes> notes; // of the first drill, for the session's layout type
    };
    // rest goes in front of the notes and root into the start tag, so root must bring its own
    // leading space. Without root there is no version attribute, which is one of the two marks of
    // the earlier form.
    const auto wrap = [](const std::string& training, const std::string& rest = {}, const std::string& root = {}) {
        return "<session name=\"S\" layout=\"2\"" + root + ">" + rest + "<notes>" + training + "</notes></session>";
    };
    // Times are shifted just when the version attribute is absent and the month is numeric: hour 5
    // then reads as 6 and min 0 as N/A. A named month or even an empty version keeps them at 5 and
    // 0. A training without times reads 0, whereas a session without notes keeps the model's N/A.
    // Without notes the drills are skipped too, although a.drl is in the store.
    const std::vector<Case> cases{
        {"attributes in any order, unknown ones ignored",
         R"(<session x="1" version="1" layout="3" name="N"><other/><notes><training level="0" duration="1:00 hour" min="15" hour="09" date="1/Feb/2023" y="2"><objective>plain</objective></training></notes></session>)",
         "N", "3", "1/Feb/2023", "09", "15", "1:00 hour", "0", "plain", 0, std::nullopt},
        {"earlier form, numeric month: times one up, 0 is none",
         wrap(R"(<training date="01/01/22" hour="5" min="0"/>)"), "S", "2", "01/01/22", "6", "N/A", "N/A", "", "", 0,
         std::nullopt},
        {"earlier form, month by name: times kept",
         wrap(R"(<training date="1/Jan/2022" hour="5" min="0"/>)"), "S", "2", "1/Jan/2022", "5", "0", "N/A", "", "", 0,
         std::nullopt},
        {"empty version counts: times kept", wrap(R"(<training date="01/01/22" hour="5" min="0"/>)", {}, R"( version="")"),
         "S", "2", "01/01/22", "5", "0", "N/A", "", "", 0, std::nullopt},
        {"missing times read 0", wrap(R"(<training date="1/Jan/2022"/>)", {}, R"( version="2")"), "S", "2",
         "1/Jan/2022", "0", "0", "N/A", "", "", 0, std::nullopt},
        {"drills anywhere, selections exactly \"true\"",
         R"(<session name="S" layout="2" version="2"><notes><training date="d"/></notes><drill path="a.drl" objectiveSelected="TRUE" descriptionSelected="true"/></session>)",
         "S", "2", "d", "0", "0", "N/A", "", "", 1, SelectedNotes{false, true, false, false}},
        {"no notes: name and layout, defaults, no drills",
         R"(<session name="S" layout="4" version="2"><drill path="a.drl"/></session>)", "S", "4", "5/Mar/2024", "N/A",
         "N/A", "N/A", "", "", 0, std::nullopt},
        {"a drill the store does not hold is left out",
         wrap(R"(<training date="d"/>)", R"(<drill path="gone.drl"/><drill path="a.drl"/>)", R"( version="2")"), "S",
         "2", "d", "0", "0", "N/A", "", "", 1, SelectedNotes{false, false, false, false}},
        {"declaration and comment before the session", sesFixture("declared.ses"), "Declared", "3", "1/Jan/2022",
         "N/A", "N/A", "N/A", "", "", 0, std::nullopt},
        {"fixture of the earlier form", sesFixture("legacy.ses"), "Old", "1", "01/01/22", "6", "N/A", "1:00 hour", "0",
         "Old form", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = read(c.text);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(m->layout, c.layout);
        EXPECT_EQ(m->date, c.date);
        EXPECT_EQ(m->hour, c.hour);
        EXPECT_EQ(m->min, c.min);
        EXPECT_EQ(m->duration, c.duration);
        EXPECT_EQ(m->level, c.level);
        EXPECT_EQ(m->objective, c.objective);
        // Stops the test on a wrong count, since the next check takes the first drill by index.
        ASSERT_EQ(m->drillVOModels.size(), c.drills);
        if (c.notes) EXPECT_EQ(m->drillVOModels[0]->selectedNotes.at(m->getLayoutType()), *c.notes);
    }
}

TEST_F(SessionFileTest, SelectionsBelongToTheLayoutTypeOfTheSession) {
    lib.putDrill("a.drl");
    const std::string drill = R"(<drill path="a.drl" objectiveSelected="false" descriptionSelected="false" coachingSelected="true" progressionSelected="false"/>)";
    // Layout 1 is the one row that gives Notes4; 2, 4 and also 0 come out as Notes2.
    for (const auto& [layout, type] : std::vector<std::pair<std::string, LayoutType>>{
             {"1", LayoutType::Notes4}, {"2", LayoutType::Notes2}, {"4", LayoutType::Notes2}, {"0", LayoutType::Notes2}}) {
        SCOPED_TRACE(layout);
        const auto m = read("<session layout=\"" + layout + "\" version=\"2\">" + drill +
                            "<notes><training/></notes></session>");
        EXPECT_EQ(m->getLayoutType(), type);
        const auto other = type == LayoutType::Notes4 ? LayoutType::Notes2 : LayoutType::Notes4;
        EXPECT_EQ(m->drillVOModels.at(0)->selectedNotes.at(type), (SelectedNotes{false, false, true, false}));
        // A drill holds selections for both layout types, and reading fills just the one the
        // session uses. The other must equal that of a newly made drill.
        EXPECT_EQ(m->drillVOModels.at(0)->selectedNotes.at(other),
                  popups::sessionPlanner::DrillVOModel("x").selectedNotes.at(other));
    }
}

TEST_F(SessionFileTest, AFailedReadLeavesTheSharedModelAsItWas) {
    lib.putDrill("Warm-ups/Rondo.drl");
    const auto shared = SessionModel::get_instance();
    // Loads a good session first, so that there is content a failed read could damage.
    shared->deserialize(sesFixture("week.ses"), false, true);
    const std::string before = print(*shared);
    ASSERT_EQ(shared->drillVOModels.size(), 1u);
    // The last text is well-formed and fails later than the others, on an element inside the
    // objective. It shows that a read which breaks off halfway leaves no part of itself in the
    // shared model.
    for (const std::string bad : {"", "no xml", "<session", "<!-- only a comment -->",
                                  "<session version=\"2\"><notes><training><objective><b/></objective></training>"
                                  "</notes></session>"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(shared->deserialize(bad, false, true));
        EXPECT_EQ(print(*shared), before);
        // The text with "<b/>" is left out because it is well-formed XML; verifyDrills() is
        // expected to throw just for the others.
        if (bad.find("<b/>") == std::string::npos) EXPECT_ANY_THROW(shared->verifyDrills(bad));
    }
    EXPECT_EQ(SessionModel::get_instance(), shared);
}

TEST_F(SessionFileTest, AWrittenFilePassesTheStoreUnchanged) {
    lib.putDrill("a.drl");
    auto model = SessionModel::create();
    model->name = "Kept";
    model->level = ""; // no age group must stay none through the store's repair
    model->objective = "a <b> & ]]> c";
    model->drillVOModels.push_back(popups::sessionPlanner::DrillVOModel::create("a.drl"));
    const std::string text = print(*model);
    const std::string file = lib.putSession("Kept.ses", text);
    // Taken before the store loads the file, so a rewrite would be noticed even if it produced the
    // same bytes.
    const auto before = drill_test::mtimeOf(file);

    std::optional<std::string> stored;
    // The result is checked straight afterwards, so the callback has to run before loadXML()
    // returns.
    lib.sessions->loadXML("Kept.ses", false, [&](const std::optional<std::string>& t) { stored = t; });
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, text);
    EXPECT_EQ(drill_test::readText(file), text);
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(file), before));

    const auto back = read(*stored);
    EXPECT_EQ(back->level, "");
    EXPECT_EQ(back->getUserFacingLevel(), "");
    EXPECT_EQ(back->objective, model->objective);
}

TEST_F(SessionFileTest, TranslatedNotAvailableReadsAsTheStoredValue) {
    // Must be in force before reading, because the "k. A." in the file is matched against the
    // current translation and turned back into "N/A".
    uitest::Translations german("de", {{"9965", "k. A."}, {"10009", "1:00 Stunde"}});
    const auto m = read(R"(<session name="S" layout="2" version="2"><notes><training date="d" hour="k. A." min="k. A." duration="k. A."/></notes></session>)");
    EXPECT_EQ(m->hour, "N/A");
    EXPECT_EQ(m->min, "N/A");
    EXPECT_EQ(m->duration, "N/A");
    // A missing duration becomes the stored "N/A" and not the German text, so the model stays
    // independent of the language.
    const auto untimed = read(R"(<session name="S" layout="2" version="2"><notes><training date="d"/></notes></session>)");
    EXPECT_EQ(untimed->duration, "N/A");
    EXPECT_EQ(SessionValues::toDisplay("N/A"), "k. A.");
    EXPECT_EQ(SessionValues::toDisplay("1:00 hour"), "1:00 Stunde");
    EXPECT_EQ(SessionValues::toStored("1:00 Stunde"), "1:00 hour");
    EXPECT_EQ(SessionValues::toStored("k. A."), "N/A");
    // A value without a translation passes through unchanged, leading zero included.
    EXPECT_EQ(SessionValues::toStored("07"), "07");
}

TEST_F(SessionFileTest, AgeGroupsReadAsRuns) {
    // Neighbouring indexes join into one run from the lower end of the first to the upper end of
    // the last: 0 alone is U5 - U7, and 0 with 1 is U5 - U10. A gap starts a new run after a
    // comma. The order in the text does not matter, as "4, 0" reads like "0, 4", and unknown or
    // empty input gives an empty text.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0, 1", "U5 - U10"},  {"0, 2, 3", "U5 - U7, U11 - U18"}, {"4", "18+"}, {"3, 4", "U15 - 18+"},
        {"1, 2, 3", "U8 - U18"}, {"0, 4", "U5 - U7, 18+"},        {"4, 0", "U5 - U7, 18+"},
        {"5", ""},              {"x", ""},                          {"", ""}};
    // One model serves the whole table, so the text has to follow the current level and not one
    // worked out earlier.
    auto model = SessionModel::create();
    for (const auto& [level, shown] : cases) {
        model->level = level;
        EXPECT_EQ(model->getUserFacingLevel(), shown) << level;
    }
}

TEST_F(SessionFileTest, SessionTileShowsTheFirstExistingDrillAndCullsTheCache) {
    // Despite its name, Gone.drl is the drill that exists here, and the picture has to come from
    // it.
    lib.putDrill("Gone.drl"); // the session's first drill, Warm-ups/Rondo.drl, is missing
    lib.putSession("week.ses", sesFixture("week.ses"));
    lib.putSession("empty.ses", R"(<session name="E" layout="2" version="2"><notes><training/></notes></session>)");
    lib.cache->markImageAsAlive(lib.cacheFolder() + "/kept");
    // Gets one entry per callback, so the comparison also proves that the three requests answered
    // once each and in order, including the one for a file that does not exist.
    std::vector<bool> pictures;
    for (const std::string path : {"week.ses", "empty.ses", "absent.ses"})
        SessionModel::getFileThumbnail(path, [&](std::shared_ptr<platform::BitmapData> p) { pictures.push_back(p != nullptr); });
    EXPECT_EQ(pictures, (std::vector<bool>{true, false, false}));
    // at() throws when the entry has gone, so this checks both that the image is still in the
    // cache and that it kept its mark.
    EXPECT_EQ(lib.cache->getCachedImages().at(lib.cacheFolder() + "/kept"),
              popups::sessionPlanner::DrillPitchImageCache::MARKED);
}

} // namespace

/*
 * Turns the data of a loaded drill into the JSON document for the PDF export and compares its
 * members with the expected text. The tests change the training and match nodes of the source in
 * place and then build, so an edit counts only if it comes before the build. Each build starts
 * from the current nodes, which lets a test change one source again and again.
 */
#include "ExportPDFFixture.h"

#include "common/Translations.h"
#include "popups/export/exportpdf/DrillPDFDocument.h"

using namespace export_test;
using popups::export_::exportpdf::DrillPDFDocument;

namespace {

struct DrillPDFDocumentTest : ExportPDFFixture {
    // The document must have the single member "Drills", an array with one entry, and that entry
    // is what the tests inspect. The image is passed as a plain marker text that can be recognised
    // in the result.
    platform::Json drillObject(const DrillDataSource& source, bool training = true, int userId = 7) {
        const auto document = DrillPDFDocument::build(*source.get_drillData(), training, userId, "IMG");
        EXPECT_EQ(document.size(), 1u);
        EXPECT_EQ(document.at("Drills").size(), 1u);
        return document.at("Drills").at(0);
    }
};

TEST_F(DrillPDFDocumentTest, TheDrillObjectHoldsBothPagesInTheMethodsOrder) {
    const auto source = loadedSource();
    training(*source).title->text = "Practice";
    match(*source).title->text = "Team";
    const auto object = drillObject(*source, true, -1);
    // The keys are gathered in the order of iteration and compared as a list, so a moved key fails
    // as surely as a missing one. The expected order is not alphabetical, so a JSON type that
    // sorts its keys would fail here.
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "TrainingObjective", "MatchNotes", "TrainingCoachingPoints", "MatchDate", "TrainingDuration",
                        "Title", "MatchSubs", "MatchTime", "TrainingDescription", "TrainingMeasurement", "ImageData",
                        "PartialColors", "ID", "TrainingLevel", "MatchVenue", "TrainingPlayers", "MatchCoach",
                        "TrainingProgression", "LanguageCode", "MatchLineUp", "MatchOpposition", "TrainingDate",
                        "TrainingMode", "MatchFormation", "UserID", "TrainingTime"}));
    EXPECT_EQ(object["Title"], "Practice");
    EXPECT_EQ(object["TrainingMode"], true);
    EXPECT_EQ(object["PartialColors"], false);
    EXPECT_EQ(object["ID"], "DrillPDF");
    // The negative id must come through unchanged.
    EXPECT_EQ(object["UserID"], -1);
    EXPECT_EQ(object["ImageData"], "IMG");
    // The flag picks the title, "Practice" or "Team", and is itself stored as "TrainingMode". It
    // does not drop the values of the page that was not chosen.
    const auto matchChosen = drillObject(*source, false);
    EXPECT_EQ(matchChosen["Title"], "Team");
    EXPECT_EQ(matchChosen["TrainingMode"], false);
    EXPECT_EQ(matchChosen["TrainingObjective"], object["TrainingObjective"]) << "both pages' values, always";
}

TEST_F(DrillPDFDocumentTest, NotesValuesReadAsPrinted) {
    const auto source = loadedSource();
    struct Case {
        const char* member;
        std::function<void(drill::nodes::TrainingNode&, drill::nodes::MatchNode&)> set;
        std::string value;
    };
    using T = drill::nodes::TrainingNode;
    using M = drill::nodes::MatchNode;
    // The rows work on one source in turn, so each sets every field that its own member depends
    // on. Times are stored one higher than printed, with 0 for unset: hour 10 and minute 6 read
    // "09h : 05m" in training, padded, and "9 : 5" in the match. Players count from 0, so 29 reads
    // "30", while a duration of 45 stays "45". Out of range, a measurement reads "Unknown" and a
    // formation is empty.
    for (const auto& c : std::vector<Case>{
             {"TrainingDuration", [](T& t, M&) { t.duration = 0; }, "N/A"},
             {"TrainingDuration", [](T& t, M&) { t.duration = 45; }, "45"},
             {"TrainingPlayers", [](T& t, M&) { t.playersNo = 0; }, "1"},
             {"TrainingPlayers", [](T& t, M&) { t.playersNo = 29; }, "30"},
             {"TrainingMeasurement", [](T& t, M&) { t.measurement = 16; }, "Full Pitch"},
             {"TrainingMeasurement", [](T& t, M&) { t.measurement = 17; }, "Unknown"},
             {"TrainingMeasurement", [](T& t, M&) { t.measurement = -1; }, "Unknown"},
             {"TrainingTime", [](T& t, M&) { t.hour = 10, t.min = 6; }, "09h : 05m"},
             {"TrainingTime", [](T& t, M&) { t.hour = 0, t.min = 0; }, "N/A"},
             {"MatchTime", [](T&, M& m) { m.hour = 10, m.min = 6; }, "9 : 5"},
             {"MatchTime", [](T&, M& m) { m.hour = 0, m.min = 0; }, "N/A : N/A"},
             {"MatchFormation", [](T&, M& m) { m.formation = 0; }, "4-4-2"},
             {"MatchFormation", [](T&, M& m) { m.formation = 75; }, ""},
             {"MatchFormation", [](T&, M& m) { m.formation = -1; }, ""},
             {"TrainingLevel", [](T& t, M&) { t.level = ""; }, ""},
             {"TrainingLevel", [](T& t, M&) { t.level = "4"; }, "18+"},
         }) {
        c.set(training(*source), match(*source));
        EXPECT_EQ(drillObject(*source)[c.member], c.value) << c.member << " " << c.value;
    }
}

TEST_F(DrillPDFDocumentTest, TheLineUpStopsAtElevenAndTheSubsNever) {
    const auto source = loadedSource();
    struct Case {
        int goalkeepers, players, subs;
        std::size_t lineup;
        std::string last;
    };
    // Goalkeepers fill the line-up first and players take what is left of eleven: 2 goalkeepers
    // leave 9 places, so "P9" is last, and 12 goalkeepers stop at "GK11" with no place for others.
    // All 20 subs are kept.
    for (const auto& c : std::vector<Case>{{2, 11, 0, 11, "P9"}, {0, 11, 3, 11, "P11"}, {12, 0, 20, 11, "GK11"},
                                           {1, 3, 1, 4, "P3"}, {0, 0, 0, 0, ""}}) {
        people(*source, c.goalkeepers, c.players, c.subs);
        const auto object = drillObject(*source);
        ASSERT_EQ(object["MatchLineUp"].size(), c.lineup);
        // An empty line-up has no last entry to read.
        if (c.lineup) EXPECT_EQ(object["MatchLineUp"].back(), c.last);
        EXPECT_EQ(object["MatchSubs"].size(), static_cast<std::size_t>(c.subs));
        // With no subs the member must still be an array; a size of 0 alone would not tell it from
        // a null value.
        EXPECT_TRUE(object["MatchSubs"].is_array());
    }
}

// In another language the match time keeps the translated "N/A"; the training time's unset part stays literal.
TEST_F(DrillPDFDocumentTest, AnUnsetTrainingTimeReadsTheSameInAnotherLanguage) {
    // The translation stays in force to the end of the test, so it covers the build below.
    uitest::Translations german("de", {{"9965", "k. A."}});
    const auto source = loadedSource();
    // Stored hour 10 prints as "09h", and minute 0 counts as unset. In the match the hour is the
    // unset part, and stored minute 3 prints as "2".
    training(*source).hour = 10;
    training(*source).min = 0;
    match(*source).hour = 0;
    match(*source).min = 3;
    const auto object = drillObject(*source);
    EXPECT_EQ(object["TrainingTime"], "09h : N/A");
    EXPECT_EQ(object["MatchTime"], "k. A. : 2");
}

} // namespace

/*
 * Flattens a drill's player lists and both of its notes nodes into one JSON object inside a
 * "Drills" list. The short build takes the notes from the drill and forwards to the long one,
 * which formats most values through helpers and collects names through one shared function. No
 * state is kept between calls.
 */
#include "popups/export/exportpdf/DrillPDFDocument.h"

#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubsNode.h"
#include "popups/export/exportpdf/NotesValues.h"
#include "popups/trainingMatchNotes/AgeGroups.h"
#include "popups/trainingMatchNotes/MatchFormations.h"

namespace popups::export_::exportpdf {

namespace {

// Appends to the names passed in and counts those towards the limit, so calls can be chained. A
// missing list returns them unchanged.
std::vector<std::string> names(const std::shared_ptr<drill::ListNode>& list, std::size_t limit,
                               std::vector<std::string> into = {}) {
    if (!list) return into;
    for (const auto& item : list->itemsAs<drill::nodes::PlayerNode>()) {
        if (into.size() >= limit) break;
        // A player without a name still takes a place, as an empty string, and counts towards the
        // limit.
        into.push_back(item->name.value_or(""));
    }
    return into;
}

} // namespace

std::vector<std::string> DrillPDFDocument::generateLineup(const drill::DrillData& drill) {
    // The inner call runs first and its result is extended: 2 goalkeepers and 12 players give 2
    // names, then 9 more, and the list stops at 11.
    return names(drill.players, MAX_LINEUP, names(drill.goalkeepers, MAX_LINEUP));
}

std::vector<std::string> DrillPDFDocument::subNames(const drill::DrillData& drill) {
    // Minus one cast to size_t is the largest possible value, so the limit is never reached.
    return names(drill.subs, static_cast<std::size_t>(-1));
}

platform::Json DrillPDFDocument::build(const drill::DrillData& drill, bool trainingMode, int userId,
                                       const std::string& imageData) {
    // Needs a drill with notes and both nodes set. The colour mode is left at its default of true,
    // so PartialColors comes out false.
    return build(drill, *drill.notes->training, *drill.notes->match, trainingMode, userId, imageData);
}

platform::Json DrillPDFDocument::build(const drill::DrillData& drill, const drill::nodes::TrainingNode& t,
                                       const drill::nodes::MatchNode& m, bool trainingMode, int userId,
                                       const std::string& imageData, bool fullColorMode) {
    platform::Json object;
    object["TrainingObjective"] = NotesValues::text(t.objective);
    object["MatchNotes"] = NotesValues::text(m.notes);
    object["TrainingCoachingPoints"] = NotesValues::text(t.coachingPoints);
    object["MatchDate"] = m.date;
    object["TrainingDuration"] = NotesValues::duration(t.duration);
    // Apart from the TrainingMode flag, this is the one value that depends on the chosen page; the
    // others are filled the same way for both.
    object["Title"] = trainingMode ? NotesValues::text(t.title) : NotesValues::text(m.title);
    object["MatchSubs"] = subNames(drill);
    object["MatchTime"] = NotesValues::matchTime(m.hour, m.min);
    object["TrainingDescription"] = NotesValues::text(t.description);
    object["TrainingMeasurement"] = NotesValues::measurement(t.measurement);
    object["ImageData"] = imageData;
    // The sense is reversed: full colour mode true is written as PartialColors false.
    object["PartialColors"] = !fullColorMode;
    object["ID"] = ID;
    object["TrainingLevel"] = trainingMatchNotes::AgeGroups::getUserFacingLevel(t.level);
    object["MatchVenue"] = NotesValues::text(m.venue);
    object["TrainingPlayers"] = NotesValues::players(t.playersNo);
    object["MatchCoach"] = NotesValues::text(m.coachName);
    object["TrainingProgression"] = NotesValues::text(t.progression);
    object["LanguageCode"] = constants::Typography::LANG;
    object["MatchLineUp"] = generateLineup(drill);
    object["MatchOpposition"] = NotesValues::text(m.opposition);
    object["TrainingDate"] = t.date;
    object["TrainingMode"] = trainingMode;
    object["MatchFormation"] = trainingMatchNotes::MatchFormations::getUserFacingFormation(m.formation);
    object["UserID"] = userId;
    object["TrainingTime"] = NotesValues::trainingTime(t.hour, t.min);
    // The drill object is wrapped in an explicit array, so "Drills" holds a list even though there
    // is one entry.
    return platform::Json{{"Drills", platform::Json::array({object})}};
}

} // namespace popups::export_::exportpdf

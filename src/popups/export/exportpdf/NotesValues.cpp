/*
 * Turns stored note numbers and texts into display strings, leaving the wording of numbers to the
 * input controls that edit them, so page and editor read alike. The functions keep no state; those
 * that build markup escape the stored text on the way.
 */
#include "popups/export/exportpdf/NotesValues.h"

#include "common/ui/components/TimeInputControl.h"
#include "drill/nodes/TextNode.h"
#include "popups/sessionPlanner/SessionPDFPagePreview.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "popups/trainingMatchNotes/PitchAreaInput.h"
#include "utils/StringUtil.h"

namespace popups::export_::exportpdf {

std::string NotesValues::timePart(int stored) {
    if (stored == 0) return std::string(sessionPlanner::SessionValues::NOT_AVAILABLE);
    return common::ui::components::TimeInputControl::getUserFacingValue(stored);
}

std::string NotesValues::trainingTime(int hour, int min) {
    return sessionPlanner::SessionPDFPagePreview::formatTime(timePart(hour), timePart(min));
}

// Unlike trainingTime it goes round timePart and formatTime, so parts are not padded: stored 15
// and 6 read "14 : 5".
std::string NotesValues::matchTime(int hour, int min) {
    using common::ui::components::TimeInputControl;
    return TimeInputControl::getUserFacingValue(hour) + " : " + TimeInputControl::getUserFacingValue(min);
}

std::string NotesValues::duration(int minutes) {
    return trainingMatchNotes::DurationInputControl::getUserFacingValue(minutes);
}

std::string NotesValues::measurement(int index) { return trainingMatchNotes::PitchAreaInput::getUserFacingArea(index); }

std::string NotesValues::players(int playersNo) {
    return trainingMatchNotes::NumPlayersInputControl::getUserFacingValue(playersNo);
}

// The text comes back raw; it needs html() before it goes into markup.
std::string NotesValues::text(const std::shared_ptr<drill::nodes::TextNode>& node) {
    return node ? node->text : "";
}

std::string NotesValues::html(const std::string& stored) { return utils::StringUtil::escapeHtml(stored); }

std::string NotesValues::label(const std::string& text, const std::string& suffix) {
    // The suffix has to close the bold tag opened here and goes in unescaped, so a caller passing
    // its own must supply finished markup.
    return "<b>" + utils::StringUtil::escapeHtml(text) + suffix;
}

} // namespace popups::export_::exportpdf

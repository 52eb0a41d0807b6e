/*
 * Lets the user edit the match notes and keeps the drill data and an optional export preview in
 * step with the fields. Setup builds the field groups, loads the stored match into them, attaches
 * the listeners, saves once and refreshes the preview, and that order matters. Afterwards a change
 * in a field writes the whole set of match fields back, not just the one that changed. Stored
 * dates and times that the controls may not reproduce are kept beside them until the user changes
 * them, so that opening the form does not alter them.
 */
#include "popups/trainingMatchNotes/MatchNotesForm.h"

#include "common/ui/Row.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "drill/DrillData.h"
#include "drill/ListNode.h"
#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/MatchNode.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/nodes/TextNode.h"
#include "language/LanguageManager.h"
#include "popups/EditorAccess.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::trainingMatchNotes {

using common::ui::FormGroupCompact;
using common::ui::components::FixedSizeContainer;
using common::ui::components::TimeInputControl;
using common::ui::components::form::ControlArgs;
using common::ui::components::form::DatePickerFormControl;
using common::ui::components::form::DatePickerFormControlCompact;
using common::ui::components::form::RoundedTextInput;
using common::ui::components::form::RoundedTextInputCompact;
using common::ui::components::form::TextArea;
using export_::exportpdf::ExportPDFPageMatchPreview;
using language::LanguageManager;

namespace {

utils::PositionRecord at(const char* method) { return utils::here("MatchNotesForm", method); }

// A missing node reads as empty text, so loading needs no checks of its own.
std::string textOf(const std::shared_ptr<drill::nodes::TextNode>& node) { return node ? node->text : ""; }

// Takes the pointer by reference, so a node created here is stored in the match itself. The tag
// matters only in that case.
void setTextOf(std::shared_ptr<drill::nodes::TextNode>& node, const char* tag, const std::string& text) {
    if (!node) node = drill::nodes::TextNode::create(tag);
    node->text = text;
}

// Text that the new node brings along is emptied, and nodes it lacks are skipped. Formation 1 is a
// flat index counted from 0, so an empty match still has a formation chosen; none would be -1.
std::shared_ptr<drill::nodes::MatchNode> emptyMatchNode() {
    auto node = drill::nodes::MatchNode::create();
    for (auto* text : {&node->title, &node->opposition, &node->venue, &node->coachName, &node->notes})
        if (*text) (*text)->text.clear();
    node->hour = node->min = 0;
    node->formation = 1;
    return node;
}

// Creates the notes and the match on demand. The reference points into the drill and holds only as
// long as the drill keeps that match node.
drill::nodes::MatchNode& matchOf(drill::DrillData& drill) {
    if (!drill.notes) drill.notes = drill::nodes::NotesNode::create();
    if (!drill.notes->match) drill.notes->match = emptyMatchNode();
    return *drill.notes->match;
}

// Items that are not players are passed over, but a player without a name keeps its place as an
// empty entry.
std::vector<std::string> names(const std::shared_ptr<drill::ListNode>& list) {
    std::vector<std::string> out;
    if (!list) return out;
    for (const auto& item : list->items)
        if (const auto player = std::dynamic_pointer_cast<drill::nodes::PlayerNode>(item))
            out.push_back(player->name.value_or(""));
    return out;
}

// The pitch as the editor shows it; none without an editor.
std::shared_ptr<drill::DrillData> pitchDrill() {
    const auto editor = EditorAccess::current();
    if (!editor) return nullptr;
    // The editor fills a fresh drill object, separate from the current drill that the form loads
    // from.
    auto drill = drill::DrillData::create();
    editor->populateDrillData(*drill);
    return drill;
}

} // namespace

std::shared_ptr<MatchNotesForm> MatchNotesForm::create(const std::shared_ptr<Popup>& popup,
                                                       std::shared_ptr<export_::DrillDataSource> drillDataSource,
                                                       std::shared_ptr<ExportPDFPageMatchPreview> exportPDFPagePreview,
                                                       int width, int noteInputMode) {
    std::shared_ptr<MatchNotesForm> form(new MatchNotesForm());
    form->init(popup, std::move(drillDataSource), std::move(exportPDFPagePreview), width, noteInputMode);
    return form;
}

// Goalkeepers come before field players, and the result has exactly LINEUP_SIZE entries. If that
// size were 11, one goalkeeper and three players would fill entries 0 to 3 and leave seven empty;
// with twelve names the last would be dropped.
std::vector<std::string> MatchNotesForm::lineup(const drill::DrillData& pitch) {
    std::vector<std::string> out;
    for (const auto& list : {names(pitch.goalkeepers), names(pitch.players)})
        for (const auto& name : list)
            if (out.size() < LINEUP_SIZE) out.push_back(name);
    out.resize(LINEUP_SIZE);
    return out;
}

// Unlike the line-up, this list is neither padded nor cut.
std::vector<std::string> MatchNotesForm::substitutes(const drill::DrillData& pitch) { return names(pitch.subs); }

void MatchNotesForm::init(const std::shared_ptr<Popup>& popup,
                          std::shared_ptr<export_::DrillDataSource> drillDataSource,
                          std::shared_ptr<ExportPDFPageMatchPreview> preview, int width, int noteInputMode) {
    const double w = width;
    utils::trace(at("init"), ": ------>: MatchNotesForm: ", width);
    const auto text = [](const char* key, const std::string& label, double groupWidth,
                         const std::optional<std::string>& placeholder = std::nullopt) {
        return FormGroupCompact::create(key, label, placeholder, groupWidth, std::nullopt,
                                        &RoundedTextInput::fromArgs);
    };
    _coachNameForm = text("coachname", LanguageManager::t("Coach Name", "148"), 160,
                          LanguageManager::t("Coach Name", "148"));
    _venueForm = text("venue", LanguageManager::t("Venue", "147"), 160, LanguageManager::t("Venue", "147"));
    _oppositionForm = text("opposition", LanguageManager::t("Opposition", "146"), 160);
    _timeForm = FormGroupCompact::create("time", LanguageManager::t("Time", "195"), std::nullopt, std::nullopt,
                                         std::nullopt, &TimeInputControl::fromArgs, std::nullopt, 6);
    _dateForm = FormGroupCompact::create("date", LanguageManager::t("Date", "171"), std::nullopt, 150, std::nullopt,
                                         &DatePickerFormControlCompact::fromArgs, std::nullopt, 2.5);
    initShared(popup, std::move(drillDataSource), noteInputMode, "match");
    // The preview may be null; the form then still edits and saves, and the steps that touch the
    // preview are skipped.
    _exportPDFPagePreview = std::move(preview);

    const auto pitch = pitchDrill();
    // The names come from the pitch in the editor, not from the stored match. Without an editor
    // the line-up consists of empty entries and there are no substitutes.
    const auto players = pitch ? lineup(*pitch) : std::vector<std::string>(LINEUP_SIZE);
    const auto subs = pitch ? substitutes(*pitch) : std::vector<std::string>();

    _titleForm = FormGroupCompact::create("title", LanguageManager::t("Team and/or Topic Name", "145"), std::nullopt,
                                          w, 30, &RoundedTextInputCompact::fromArgs, ControlArgs{w, 30.0});
    // The argument w is what MatchFormationsControl::fromArgs reads as the width of the whole
    // choice.
    _formationForm = FormGroupCompact::create("formation", LanguageManager::t("Formation", "232"), std::nullopt, w,
                                              215, &MatchFormationsControl::fromArgs, ControlArgs{w}, 10);
    _teamLineUp = MultiInputListing::create(LanguageManager::t("Team Line-up", "234"), players, 160);
    _subs = MultiInputListing::create(LanguageManager::t("Subs", "162"), subs, 160);
    _notesForm = TextAreaFormGroup::create("notes", LanguageManager::t("Notes", "159"), std::nullopt, w, 100,
                                           &TextArea::fromArgs, ControlArgs{w, 100.0}, 2, 6);

    // Long lists of names must stay inside the form's height and the tab's scroll range.
    listingsHeight_ = std::max({LISTINGS_MIN_HEIGHT, _teamLineUp->height(), _subs->height()});
    const auto box = [](const std::shared_ptr<platform::DisplayObject>& content, double width, double height) {
        return std::static_pointer_cast<platform::DisplayObject>(FixedSizeContainer::create(content, width, height));
    };
    const auto row = [w](const common::ui::Row::Items& items, double height) {
        return common::ui::Row::create(&items, w, height, 0, 1, 0, "spaceBetween");
    };
    // The boxes fix the height of each part. Only the listings depend on their content, and
    // listingsHeight_ goes to both the row and its box so that the two agree.
    const Items items{box(_titleForm, w, 60),
                      box(row({_dateForm, _timeForm}, 60), w, 60),
                      box(_formationForm, w, 270),
                      box(row({_oppositionForm, _venueForm}, 60), w, 60),
                      box(_coachNameForm, 160, 65),
                      box(row({_teamLineUp, _subs}, listingsHeight_), w, listingsHeight_),
                      box(_notesForm, w, 100)};
    Form::init(items, std::nullopt);

    input(*_titleForm).textField()->setMaxChars(100);
    for (const auto* group : {&_oppositionForm, &_venueForm, &_coachNameForm})
        input(**group).textField()->setMaxChars(50);
    // The group was built with TextArea::fromArgs, and the pointer is dereferenced from here on,
    // so a different factory there needs a matching cast here.
    _notesTextArea = std::dynamic_pointer_cast<TextArea>(_notesForm->control);
    // Pairs the form's notes field with the one in the preview; notesChangedHandler mirrors the
    // first such pair.
    if (_exportPDFPagePreview) addNote({_notesTextArea, _exportPDFPagePreview->notesTextField});
    // The order differs from the layout, with the notes second. Date, time and formation are not
    // among the receivers.
    setFocusReceivers({{_titleForm, input(*_titleForm).textField()},
                       {_notesForm, _notesTextArea->textField()},
                       {_oppositionForm, input(*_oppositionForm).textField()},
                       {_venueForm, input(*_venueForm).textField()},
                       {_coachNameForm, input(*_coachNameForm).textField()}});

    // Loading comes before the listeners, because filling the date control could otherwise count
    // as a user's change and set dateChanged_.
    loadFromDrillData();
    addListeners();
    // Saves without waiting for an edit, so the drill that copy() returns has a match node from
    // the start, and does so before the preview is refreshed.
    saveToDrillData(copy());
    refreshPreviewNotes();
    startShared();
}

// The cast is to a reference and throws std::bad_cast for another kind of control, so pass only
// groups built with a rounded text input. The title's compact variant has to remain a subclass for
// the same reason.
RoundedTextInput& MatchNotesForm::input(const FormGroupCompact& group) const {
    return dynamic_cast<RoundedTextInput&>(*group.control);
}
DatePickerFormControl& MatchNotesForm::dateControl() const {
    return dynamic_cast<DatePickerFormControl&>(*_dateForm->control);
}
TimeInputControl& MatchNotesForm::timeControl() const { return dynamic_cast<TimeInputControl&>(*_timeForm->control); }
// Reaches past the control to the choice itself, so an int goes in and out without the control's
// conversion of values.
MatchFormations& MatchNotesForm::formations() const {
    return *dynamic_cast<MatchFormationsControl&>(*_formationForm->control)._matchFormations;
}

// Replaces any match the current drill holds, while the rest of its notes stays. A current drill
// must exist.
std::shared_ptr<drill::nodes::MatchNode> MatchNotesForm::createEmptyMatchNodeData() {
    const auto drill = drill::DrillData::current();
    if (!drill->notes) drill->notes = drill::nodes::NotesNode::create();
    drill->notes->match = emptyMatchNode();
    return drill->notes->match;
}

void MatchNotesForm::loadFromDrillData() {
    const auto current = drill::DrillData::current();
    // Missing notes and a missing match both lead to null, and an empty match is then stored in
    // the current drill as well as shown.
    auto node = current && current->notes ? current->notes->match : nullptr;
    if (!node) node = createEmptyMatchNodeData();
    utils::trace(at("loadFromDrillData"), ": loadFromDrillData: ", node->tagName);
    utils::trace(at("loadFromDrillData"), ": date: ", node->date);
    input(*_titleForm).set_value(textOf(node->title));
    // Kept apart from the control, because an empty date is not passed to it. The control then
    // shows a date of its own, while saving still writes the empty one until the user changes it.
    storedDate_ = node->date;
    dateChanged_ = false;
    if (!storedDate_.empty()) dateControl().set_value(storedDate_);
    const auto& hours = *timeControl().timeInput()->timeInputListHrs();
    const auto& minutes = *timeControl().timeInput()->timeInputListMin();
    // Returns a value only if the list has no row for it. With 24 rows, 23 gives nothing, whereas
    // 24 and -1 are returned to be kept.
    const auto unlisted = [](int value, int rows) {
        return value >= 0 && value < rows ? std::nullopt : std::optional<int>(value);
    };
    unlistedTime_ = {unlisted(node->hour, hours.get_itemsCount()), unlisted(node->min, minutes.get_itemsCount())};
    // The stored hour and minute are used directly as row indices. Values without a row were
    // recorded just above, since the lists cannot give them back.
    timeControl().setValueByIndex(node->hour, node->min);
    formations().setFormation(node->formation);
    input(*_oppositionForm).set_value(textOf(node->opposition));
    input(*_venueForm).set_value(textOf(node->venue));
    input(*_coachNameForm).set_value(textOf(node->coachName));
    _notesTextArea->set_value(textOf(node->notes));
}

// Reads the fields afresh on each call and creates what the drill lacks, while a null drill is
// ignored. The names in the two listings are not written here.
void MatchNotesForm::saveToDrillData(const std::shared_ptr<drill::DrillData>& drill) {
    if (!drill) return;
    auto& match = matchOf(*drill);
    const auto trace = [](const char* what, const auto& value) { utils::trace(at("saveToDrillData"), what, value); };
    const auto textIn = [this](const FormGroupCompact& group) { return input(group).textField()->text(); };
    trace(": title: ", textIn(*_titleForm));
    setTextOf(match.title, "title", textIn(*_titleForm));
    // An untouched date goes back as stored, an empty one included: opening and saving changes nothing.
    match.date = dateChanged_ ? dateControl().datePicker()->get_date() : storedDate_;
    trace(": date: ", match.date);
    const auto time = timeControl().getValueByIndex();
    // A kept value wins over the selected row, and no selection (-1) counts as 0. A stored hour of
    // 30 without a row is thus written back as 30, and once it has been reset the selected row
    // decides.
    match.hour = unlistedTime_[0].value_or(std::max(time[0], 0));
    match.min = unlistedTime_[1].value_or(std::max(time[1], 0));
    trace(": time: ", std::to_string(match.hour) + ":" + std::to_string(match.min));
    // With no formation selected this stores -1.
    match.formation = formations().getFormation();
    trace(": formation: ", match.formation);
    trace(": opposition: ", textIn(*_oppositionForm));
    setTextOf(match.opposition, "opposition", textIn(*_oppositionForm));
    trace(": venue: ", textIn(*_venueForm));
    setTextOf(match.venue, "venue", textIn(*_venueForm));
    trace(": coachName: ", textIn(*_coachNameForm));
    setTextOf(match.coachName, "coachName", textIn(*_coachNameForm));
    trace(": notes: ", _notesTextArea->textField()->text());
    setTextOf(match.notes, "notes", _notesTextArea->textField()->text());
}

// Wraps each handler in a named listener and keeps it together with its target, because removal
// needs the very same pair.
void MatchNotesForm::addListeners() {
    const auto on = [this](const std::shared_ptr<platform::EventDispatcher>& target, const std::string& name,
                           std::function<void()> handler) {
        auto l = platform::listener(this, name, [handler = std::move(handler)](platform::Event&) { handler(); });
        target->addEventListener(platform::Event::CHANGE, l);
        listeners_.emplace_back(target, std::move(l));
    };
    on(_titleForm->control, "title", [this] { formsChangedHandler(); });
    on(_dateForm->control, "date", [this] {
        // Must be set before the handler runs, since the save inside it uses the flag to choose
        // between the picked date and the stored one.
        dateChanged_ = true;
        formsChangedHandler();
    });
    on(_timeForm->control, "time", [this] {
        const auto time = timeControl().getValueByIndex();
        // Hours and minutes are released separately. If the stored hour has no row and the user
        // picks only a minute, time[0] is still -1 and the stored hour survives the save.
        for (std::size_t i = 0; i < time.size(); ++i)
            if (time[i] != -1) unlistedTime_[i].reset();
        formsChangedHandler();
    });
    on(_formationForm->control, "formation", [this] { formsChangedHandler(); });
    on(_oppositionForm->control, "opposition", [this] { formsChangedHandler(); });
    on(_venueForm->control, "venue", [this] { formsChangedHandler(); });
    on(_coachNameForm->control, "coachname", [this] { formsChangedHandler(); });
    // Listens to the text field itself and not to the control as the others do, and leads to a
    // handler that refreshes the notes in the preview.
    on(_notesTextArea->textField(), "notes", [this] { notesChangedHandler(); });
}

void MatchNotesForm::removeListeners() {
    for (const auto& [target, l] : listeners_) target->removeEventListener(platform::Event::CHANGE, l);
    // Emptying the list makes a second call harmless and lets addListeners start afresh.
    listeners_.clear();
}

// The signal is fired before the save, so a receiver called at once still finds the previous
// values in the drill data. The preview is updated last, after the new values are in place.
void MatchNotesForm::formsChangedHandler() {
    formsChangedSignal->fireSignal();
    saveToDrillData(copy());
    if (!_exportPDFPagePreview) return;
    _exportPDFPagePreview->updateDrillName();
    _exportPDFPagePreview->updateDrillForm();
}

void MatchNotesForm::notesChangedHandler() {
    notesChangedSignal->fireSignal();
    // Mirroring needs a registered pair, and init adds one only when there is a preview. It comes
    // before the save, so the save reads the notes field as it stands afterwards.
    if (_noteInputMode == 1 && !notes().empty()) mirror(notes().front());
    saveToDrillData(copy());
    refreshPreviewNotes();
}

void MatchNotesForm::refreshPreviewNotes() {
    if (!_exportPDFPagePreview) return;
    // The preview is updated first, and its result is what gets formatted for overflow. This runs
    // once at the end of setup and again after each change of the notes.
    formatOverFlow(_exportPDFPagePreview->updateDrillVO(1));
}

} // namespace popups::trainingMatchNotes

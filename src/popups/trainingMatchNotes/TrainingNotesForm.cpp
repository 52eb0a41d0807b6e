/*
 * Edits a drill's training notes in a form and keeps a working copy and the preview page in step
 * with the fields. init builds the fields, fills them from the open drill and, once the listeners
 * are attached, writes them into copy(). From then on a CHANGE event leads to a handler that fires
 * a signal, saves all fields into the copy and refreshes the preview. The four note fields share
 * one row numbering across addNote, addListeners and kBits. A loaded date, and a time part missing
 * from its list, are remembered beside the controls so that a save does not lose them.
 */
#include "popups/trainingMatchNotes/TrainingNotesForm.h"

#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "drill/DrillData.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/TextNode.h"
#include "drill/nodes/TrainingNode.h"
#include "language/LanguageManager.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"
#include "popups/trainingMatchNotes/PitchAreaInput.h"
#include "utils/Trace.h"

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
using export_::exportpdf::ExportPDFPageTrainingPreview;
using language::LanguageManager;

namespace {

utils::PositionRecord at(const char* method) { return utils::here("TrainingNotesForm", method); }

std::string textOf(const std::shared_ptr<drill::nodes::TextNode>& node) { return node ? node->text : ""; }

// Takes the pointer by reference, so a node made here lands in the caller's own field. The tag
// counts at creation; an existing node keeps its own.
void setTextOf(std::shared_ptr<drill::nodes::TextNode>& node, const char* tag, const std::string& text) {
    if (!node) node = drill::nodes::TextNode::create(tag);
    node->text = text;
}

// Three of the four notes get an empty text here. Where description is null, textOf reads it as
// empty and setTextOf makes it at the next save.
std::shared_ptr<drill::nodes::TrainingNode> emptyTrainingNode() {
    auto node = drill::nodes::TrainingNode::create();
    setTextOf(node->title, "title", "");
    node->hour = node->playersNo = node->measurement = node->min = 0;
    setTextOf(node->coachingPoints, "coachingPoints", "");
    setTextOf(node->objective, "objective", "");
    setTextOf(node->progression, "progression", "");
    node->level.clear();
    return node;
}

// The drill's training notes, made first where missing.
drill::nodes::TrainingNode& trainingOf(drill::DrillData& drill) {
    // The notes node comes first because the training node hangs on it; existing nodes are kept,
    // with whatever the form does not write.
    if (!drill.notes) drill.notes = drill::nodes::NotesNode::create();
    if (!drill.notes->training) drill.notes->training = emptyTrainingNode();
    return *drill.notes->training;
}

std::shared_ptr<common::ui::Row> spaced(const common::ui::Row::Items& items, int width) {
    return common::ui::Row::create(&items, width, 60, 0, 1, 0, "spaceBetween");
}

} // namespace

std::shared_ptr<TrainingNotesForm> TrainingNotesForm::create(
    const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> drillDataSource,
    std::shared_ptr<ExportPDFPageTrainingPreview> exportPDFPagePreview, int width, int noteInputMode) {
    std::shared_ptr<TrainingNotesForm> form(new TrainingNotesForm());
    form->init(popup, std::move(drillDataSource), std::move(exportPDFPagePreview), width, noteInputMode);
    return form;
}

void TrainingNotesForm::init(const std::shared_ptr<Popup>& popup,
                             std::shared_ptr<export_::DrillDataSource> drillDataSource,
                             std::shared_ptr<ExportPDFPageTrainingPreview> preview, int width, int noteInputMode) {
    initShared(popup, std::move(drillDataSource), noteInputMode, "training");
    _exportPDFPagePreview = std::move(preview);
    const double w = width;
    _ageGroups = AgeGroups::create(300, 50);
    _titleForm = FormGroupCompact::create("title", LanguageManager::t("Practice Title", "144"), std::nullopt, w, 30,
                                          &RoundedTextInputCompact::fromArgs);
    _dateForm = FormGroupCompact::create("date", LanguageManager::t("Date", "69"), std::nullopt, 150, std::nullopt,
                                         &DatePickerFormControlCompact::fromArgs, std::nullopt, 2.5);
    const auto compact = [](const char* key, const std::string& label, common::ui::FormGroup::ControlFactory make) {
        return FormGroupCompact::create(key, label, std::nullopt, std::nullopt, std::nullopt, std::move(make),
                                        std::nullopt, 6);
    };
    _timeForm = compact("time", LanguageManager::t("Time", "195"), &TimeInputControl::fromArgs);
    _durationForm = compact("duration", LanguageManager::t("Duration", "168"), &DurationInputControl::fromArgs);
    _numPlayersForm = compact("numPlayers", LanguageManager::t("Players", "160"), &NumPlayersInputControl::fromArgs);
    _pitchAreaForm = compact("pitchArea", LanguageManager::t("Pitch Area", "149"), &PitchAreaInputControl::fromArgs);
    // The two ControlArgs values are read by position in TextAreaSmallFont::fromArgs, width first.
    // lines goes into the caption, so 6 shows as (6 lines allowed); the character limit is set
    // apart from it, by setMaxChars below.
    const auto notesGroup = [w](const char* key, const std::string& label, double groupHeight, double areaHeight,
                                int lines) {
        return TextAreaFormGroup::create(key, label, std::nullopt, w, groupHeight, &TextAreaSmallFont::fromArgs,
                                         ControlArgs{w, areaHeight}, 2, lines);
    };
    _objectivesForm = notesGroup("objectives", LanguageManager::t("Objective", "151"), 200, 100, 2);
    _descriptionForm = notesGroup("description", LanguageManager::t("Description", "150"), 200, 200, 6);
    _coachingPointsForm = notesGroup("coaching_points", LanguageManager::t("Coaching Points", "152"), 200, 200, 5);
    _progressionForm = notesGroup("progression", LanguageManager::t("Progression", "153"), 100, 100, 3);

    const auto box = [](const std::shared_ptr<platform::DisplayObject>& content, double width, double height) {
        return std::static_pointer_cast<platform::DisplayObject>(FixedSizeContainer::create(content, width, height));
    };
    const auto gap = [] { return std::static_pointer_cast<platform::DisplayObject>(common::ui::Spacer::create(300, 30)); };
    // The fixed heights add up to 910: 220 for the four upper rows, 600 for the notes and 90 for
    // the three gaps.
    const Items items{box(_titleForm, w, 60),
                      box(spaced({_dateForm, _timeForm}, width), w, 60),
                      box(spaced({_durationForm, _numPlayersForm, _pitchAreaForm}, width), w, 60),
                      box(_ageGroups, 300, 40),
                      box(_objectivesForm, w, 100),
                      gap(),
                      box(_descriptionForm, w, 200),
                      gap(),
                      box(_coachingPointsForm, w, 200),
                      gap(),
                      box(_progressionForm, w, 100)};
    Form::init(items, std::nullopt);

    titleInput().textField()->setMaxChars(100);
    const auto area = [](const TextAreaFormGroup& group, int maxChars) {
        auto control = std::dynamic_pointer_cast<TextArea>(group.control);
        control->textField()->setMaxChars(maxChars);
        return control;
    };
    _objectivesTextArea = area(*_objectivesForm, 186);
    _descriptionTextArea = area(*_descriptionForm, 562);
    _coachingPointsTextArea = area(*_coachingPointsForm, 485);
    _progressFormTextArea = area(*_progressionForm, 292);
    // The order of these calls is the row number used by textChangedHandler: objectives 0,
    // description 1, coaching points 2, progression 3. addListeners and kBits rely on the same
    // order, so all three must change together.
    if (_exportPDFPagePreview) {
        addNote({_objectivesTextArea, _exportPDFPagePreview->objectiveTextField});
        addNote({_descriptionTextArea, _exportPDFPagePreview->descriptionTextField});
        addNote({_coachingPointsTextArea, _exportPDFPagePreview->coachingTextField});
        addNote({_progressFormTextArea, _exportPDFPagePreview->progressionTextField});
    }
    setFocusReceivers({{_titleForm, titleInput().textField()},
                       {_descriptionForm, _descriptionTextArea->textField()},
                       {_objectivesForm, _objectivesTextArea->textField()},
                       {_coachingPointsForm, _coachingPointsTextArea->textField()},
                       {_progressionForm, _progressFormTextArea->textField()}});

    // Loading comes before the listeners, so filling the fields neither runs the handlers nor sets
    // dateChanged_. The save then puts the loaded values into the copy before the preview is
    // updated in full.
    loadFromDrillData();
    addListeners();
    saveToDrillData(copy());
    if (_exportPDFPagePreview) formatOverFlow(_exportPDFPagePreview->updateDrillVO(ExportPDFPageTrainingPreview::ALL));
    startShared();
}

// This and the five accessors below cast to a reference, so a control of another type throws
// std::bad_cast; the types must match the factories chosen in init.
RoundedTextInput& TrainingNotesForm::titleInput() const {
    return dynamic_cast<RoundedTextInput&>(*_titleForm->control);
}
DatePickerFormControl& TrainingNotesForm::dateControl() const {
    return dynamic_cast<DatePickerFormControl&>(*_dateForm->control);
}
TimeInputControl& TrainingNotesForm::timeControl() const {
    return dynamic_cast<TimeInputControl&>(*_timeForm->control);
}
IndexChoiceControl& TrainingNotesForm::durationControl() const {
    return dynamic_cast<IndexChoiceControl&>(*_durationForm->control);
}
IndexChoiceControl& TrainingNotesForm::numPlayersControl() const {
    return dynamic_cast<IndexChoiceControl&>(*_numPlayersForm->control);
}
IndexChoiceControl& TrainingNotesForm::pitchAreaControl() const {
    return dynamic_cast<IndexChoiceControl&>(*_pitchAreaForm->control);
}

// Works on the open drill, not on the copy, and replaces a training node that is already there.
// loadFromDrillData calls it when it finds no training node, so the form has one to read from.
std::shared_ptr<drill::nodes::TrainingNode> TrainingNotesForm::createEmptyTrainingNode() {
    const auto drill = drill::DrillData::current();
    if (!drill->notes) drill->notes = drill::nodes::NotesNode::create();
    drill->notes->training = emptyTrainingNode();
    return drill->notes->training;
}

void TrainingNotesForm::loadFromDrillData() {
    const auto current = drill::DrillData::current();
    auto node = current && current->notes ? current->notes->training : nullptr;
    if (!node) node = createEmptyTrainingNode();
    utils::trace(at("loadFromDrillData"), ": loadFromDrillData: ", node->tagName);
    utils::trace(at("loadFromDrillData"), ": date: ", node->date);
    titleInput().set_value(textOf(node->title));
    // Kept as text beside the picker, which is not set for an empty date. saveToDrillData writes
    // this string back until dateChangedHandler sets the flag.
    storedDate_ = node->date;
    dateChanged_ = false;
    if (!storedDate_.empty()) dateControl().set_value(storedDate_);
    const auto& hours = *timeControl().timeInput()->timeInputListHrs();
    const auto& minutes = *timeControl().timeInput()->timeInputListMin();
    // A value with no row in its list is remembered, because the list cannot show it. With 24 hour
    // rows, 9 leaves the entry empty, while 30 is kept in unlistedTime_ and written back on save.
    unlistedTime_[0] = node->hour >= 0 && node->hour < hours.get_itemsCount() ? std::nullopt
                                                                              : std::optional<int>(node->hour);
    unlistedTime_[1] = node->min >= 0 && node->min < minutes.get_itemsCount() ? std::nullopt
                                                                              : std::optional<int>(node->min);
    timeControl().setValueByIndex(node->hour, node->min);
    durationControl().set_value(node->duration);
    numPlayersControl().set_value(node->playersNo);
    pitchAreaControl().set_value(node->measurement);
    _ageGroups->set_value(node->level);
    _descriptionTextArea->set_value(textOf(node->description));
    _objectivesTextArea->set_value(textOf(node->objective));
    _coachingPointsTextArea->set_value(textOf(node->coachingPoints));
    _progressFormTextArea->set_value(textOf(node->progression));
}

// Writes all the fields, whichever one changed, so callers need not say what to save. A null drill
// is ignored, and missing notes or training nodes are made by trainingOf.
void TrainingNotesForm::saveToDrillData(const std::shared_ptr<drill::DrillData>& drill) {
    if (!drill) return;
    auto& node = trainingOf(*drill);
    const auto trace = [](const char* what, const auto& value) { utils::trace(at("saveToDrillData"), what, value); };
    const std::string title = titleInput().textField()->text();
    trace(": title: ", title);
    setTextOf(node.title, "title", title);
    // An untouched date goes back as stored, an empty one included: opening and saving changes nothing.
    const std::string date = dateChanged_ ? dateControl().datePicker()->get_date() : storedDate_;
    trace(": date: ", date);
    node.date = date;
    const auto time = timeControl().getValueByIndex();
    // A remembered value wins over the list's index, and an index of -1 with nothing remembered
    // becomes 0. A stored hour of 30 without a row is therefore saved as 30, not as 0.
    const auto timePart = [&](std::size_t i) { return unlistedTime_[i].value_or(std::max(time[i], 0)); };
    trace(": time: ", std::to_string(timePart(0)) + ":" + std::to_string(timePart(1)));
    node.hour = timePart(0);
    node.min = timePart(1);
    // Duration, players and, further down, the pitch area are stored as row positions, so what a
    // saved drill means depends on the row order of those lists.
    node.duration = durationControl().get_index();
    trace(": duration: ", node.duration);
    node.playersNo = numPlayersControl().get_index();
    trace(": numPlayers: ", node.playersNo);
    node.level = _ageGroups->get_value();
    trace(": ageGroups: ", node.level);
    const auto text = [](const TextArea& area) { return area.textField()->text(); };
    trace(": description: ", text(*_descriptionTextArea));
    setTextOf(node.description, "description", text(*_descriptionTextArea));
    trace(": objectives: ", text(*_objectivesTextArea));
    setTextOf(node.objective, "objective", text(*_objectivesTextArea));
    trace(": coaching: ", text(*_coachingPointsTextArea));
    setTextOf(node.coachingPoints, "coachingPoints", text(*_coachingPointsTextArea));
    trace(": progression: ", text(*_progressFormTextArea));
    setTextOf(node.progression, "progression", text(*_progressFormTextArea));
    node.measurement = pitchAreaControl().get_index();
    trace(": pitchArea: ", node.measurement);
}

void TrainingNotesForm::addListeners() {
    // The listener is added to its target before it is moved into listeners_, where
    // removeListeners finds the same one to detach.
    const auto on = [this](const std::shared_ptr<platform::EventDispatcher>& target, const std::string& name,
                           std::function<void()> handler) {
        auto l = platform::listener(this, name, [handler = std::move(handler)](platform::Event&) { handler(); });
        target->addEventListener(platform::Event::CHANGE, l);
        listeners_.emplace_back(target, std::move(l));
    };
    on(_titleForm->control, "title", [this] { formsChangedHandler(); });
    on(_timeForm->control, "time", [this] { timeChangedHandler(); });
    on(_dateForm->control, "date", [this] { dateChangedHandler(); });
    on(_durationForm->control, "duration", [this] { formsChangedHandler(); });
    on(_numPlayersForm->control, "numPlayers", [this] { formsChangedHandler(); });
    on(_pitchAreaForm->control, "pitchArea", [this] { formsChangedHandler(); });
    on(_ageGroups, "ageGroups", [this] { formsChangedHandler(); });
    // The numbers are note rows in addNote order, not the order of these lines: description is 1
    // and objectives is 0.
    on(_descriptionTextArea->textField(), "description", [this] { textChangedHandler(1); });
    on(_objectivesTextArea->textField(), "objectives", [this] { textChangedHandler(0); });
    on(_coachingPointsTextArea->textField(), "coaching", [this] { textChangedHandler(2); });
    on(_progressFormTextArea->textField(), "progression", [this] { textChangedHandler(3); });
}

// Clearing the list releases the targets and makes a second call do nothing.
void TrainingNotesForm::removeListeners() {
    for (const auto& [target, l] : listeners_) target->removeEventListener(platform::Event::CHANGE, l);
    listeners_.clear();
}

// Shared path for the fields other than the four notes. The copy is saved before the preview is
// refreshed, so the refresh comes after the new values are in place.
void TrainingNotesForm::formsChangedHandler() {
    formsChangedSignal->fireSignal();
    saveToDrillData(copy());
    if (!_exportPDFPagePreview) return;
    _exportPDFPagePreview->updateDrillName();
    _exportPDFPagePreview->updateDrillForm();
}

void TrainingNotesForm::dateChangedHandler() {
    // Set before the shared handler runs, since its save reads the flag; set later, the old date
    // would be written once more.
    dateChanged_ = true;
    formsChangedHandler();
}

// A part that now has a row selected loses its remembered value; a part still at -1 keeps it. A
// stored 30:15, with the hour list at -1, is saved as 30:20 when the minutes move to row 20.
void TrainingNotesForm::timeChangedHandler() {
    const auto time = timeControl().getValueByIndex();
    for (std::size_t i = 0; i < time.size(); ++i)
        if (time[i] != -1) unlistedTime_[i].reset();
    formsChangedHandler();
}

// row picks both the note and its bit in kBits, so a change in row 2 asks the preview for
// COACHING_POINTS alone. mirror runs in input mode 1, and the size test skips it when no notes
// were added for lack of a preview. The save comes before updateDrillVO, whose result goes to
// formatOverFlow.
void TrainingNotesForm::textChangedHandler(std::size_t row) {
    static constexpr int kBits[] = {ExportPDFPageTrainingPreview::OBJECTIVE, ExportPDFPageTrainingPreview::DESCRIPTION,
                                    ExportPDFPageTrainingPreview::COACHING_POINTS,
                                    ExportPDFPageTrainingPreview::PROGRESSION};
    if (row == 1) utils::trace(at("descriptionChangedHandler"), ": onDescriptionChanged: ");
    notesChangedSignal->fireSignal();
    if (_noteInputMode == 1 && row < notes().size()) mirror(notes()[row]);
    saveToDrillData(copy());
    if (_exportPDFPagePreview) formatOverFlow(_exportPDFPagePreview->updateDrillVO(kBits[row]));
}

} // namespace popups::trainingMatchNotes

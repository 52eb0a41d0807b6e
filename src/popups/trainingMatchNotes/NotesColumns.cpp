/*
 * Builds the two notes columns and links each form to its scroll view, its log lines and the save
 * into the open drill. Each create runs the same order: initColumn makes the scroll container, the
 * form is created from the caller's source and preview, and placeForm puts it in the container.
 * Saving and resizing then go through the base class, which needs no knowledge of which form it
 * holds.
 */
#include "popups/trainingMatchNotes/NotesColumns.h"

#include "drill/DrillData.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::trainingMatchNotes {

void NotesColumn::initColumn(int width, int height) {
    // The header's share comes off before truncation: a height of 600 leaves 571 for the scroll
    // view.
    const int columnHeight = static_cast<int>(std::trunc(height - HEADER_ALLOWANCE));
    Ordered::init(nullptr, width, columnHeight, 0xFFFFFF, 1, 0, {}, {}, 0);
    _scrollContainer = common::ui::components::ScrollContainer::create(width, columnHeight);
}

void NotesColumn::placeForm(const std::shared_ptr<NotesForm>& form, const char* formsTrace, const char* notesTrace) {
    form_ = form;
    form->set_paddingTop(8);
    form->set_paddingLeft(8);
    // The holder's height is read once here, after the padding is set, so a form that grows later
    // does not lengthen the scroll range. A form 700 high gets a holder of 732.
    holder_ = common::ui::components::FixedSizeContainer::create(form, form->width(),
                                                                 form->get_actualHeight() + BOTTOM_MARGIN);
    set_horizontalAlignment("none");
    set_verticalAlignment("none");
    addItem(_scrollContainer);
    _scrollContainer->set_content(holder_);
    // The lambdas keep the bare pointers, so both trace texts must outlive the form's signals; the
    // callers pass string literals.
    form->formsChangedSignal->addListener(
        [formsTrace] { utils::trace(utils::here("NotesColumn", "formsChangedHandler"), formsTrace); });
    form->notesChangedSignal->addListener(
        [notesTrace] { utils::trace(utils::here("NotesColumn", "notesChangedHandler"), notesTrace); });
}

void NotesColumn::saveDrillData() {
    if (form_) form_->saveToDrillData(drill::DrillData::current());
}

// The base height is the fallback until initColumn has made the scroll container.
double NotesColumn::height() const { return _scrollContainer ? _scrollContainer->height() : Col::height(); }

void NotesColumn::resize(Size width, Size height) {
    Ordered::resize(width, height);
    // The view is resized just when both sizes are given; 400 by 600 makes it 384 by 571. The form
    // and its holder keep their sizes.
    if (_scrollContainer && width && height)
        _scrollContainer->resize(*width - 16, *height - HEADER_ALLOWANCE);
}

std::shared_ptr<TrainingNotes> TrainingNotes::create(
    const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> source,
    std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> preview, double width, double height,
    int noteInputMode) {
    std::shared_ptr<TrainingNotes> column(new TrainingNotes());
    const int w = static_cast<int>(std::trunc(width));
    column->initColumn(w, static_cast<int>(std::trunc(height)));
    // The form is narrower than its column by the margin: a width of 400.7 gives a column of 400
    // and a form of 374.
    column->_form = TrainingNotesForm::create(popup, std::move(source), std::move(preview),
                                              static_cast<int>(std::trunc(width - FORM_MARGIN)), noteInputMode);
    column->placeForm(column->_form, ": training notes: forms changed: ", ": training notes: notes changed: ");
    return column;
}

std::shared_ptr<MatchNotes> MatchNotes::create(const std::shared_ptr<Popup>& popup,
                                               std::shared_ptr<export_::DrillDataSource> source,
                                               std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> preview,
                                               double width, double height, int noteInputMode) {
    std::shared_ptr<MatchNotes> column(new MatchNotes());
    const int w = static_cast<int>(std::trunc(width));
    column->initColumn(w, static_cast<int>(std::trunc(height)));
    column->_form = MatchNotesForm::create(popup, std::move(source), std::move(preview),
                                           static_cast<int>(std::trunc(width - FORM_MARGIN)), noteInputMode);
    column->placeForm(column->_form, ": match notes: forms changed: ", ": match notes: notes changed: ");
    return column;
}

} // namespace popups::trainingMatchNotes

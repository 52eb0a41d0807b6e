/*
 * Declares the shared column and its two variants, one for training notes and one for match notes.
 * The base owns the scroll view, the holder and the form as a NotesForm, which is enough to save
 * and resize. Each variant adds a create function and a pointer to the same form under its own
 * type, so callers can reach the fields that belong to it.
 */
#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/ScrollContainer.h"
#include "popups/trainingMatchNotes/MatchNotesForm.h"
#include "popups/trainingMatchNotes/TrainingNotesForm.h"

#include <memory>

namespace popups::trainingMatchNotes {

// The white notes column of a tab: its form in a vertical scroll view whose range is the form's height when the
// tab was built, plus 32. Save has the form write into the open drill.
class NotesColumn : public common::ui::Col {
    PLATFORM_CLASS(NotesColumn)

    static constexpr double HEADER_ALLOWANCE = 29;
    static constexpr double FORM_MARGIN = 26;
    static constexpr double BOTTOM_MARGIN = 32;

    void saveDrillData();
    double height() const override;
    void resize(Size width, Size height) override;

    const std::shared_ptr<common::ui::components::ScrollContainer>& scrollContainer() const {
        return _scrollContainer;
    }
    const std::shared_ptr<common::ui::components::FixedSizeContainer>& holder() const { return holder_; }

protected:
    NotesColumn() = default;
    // Must run before placeForm, which adds the scroll container made here to the column.
    void initColumn(int width, int height);
    void placeForm(const std::shared_ptr<NotesForm>& form, const char* formsTrace, const char* notesTrace);

    // Null until initColumn runs; height and resize both check for that.
    std::shared_ptr<common::ui::components::ScrollContainer> _scrollContainer;

private:
    // The same object as the variant's _form, held by its base type so that saveDrillData can call
    // the virtual saveToDrillData. It stays null until placeForm, and saving then does nothing.
    std::shared_ptr<NotesForm> form_;
    std::shared_ptr<common::ui::components::FixedSizeContainer> holder_;
};

class TrainingNotes : public NotesColumn {
    PLATFORM_CLASS(TrainingNotes)

    static std::shared_ptr<TrainingNotes> create(
        const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> source,
        std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> preview, double width, double height,
        int noteInputMode);

    std::shared_ptr<TrainingNotesForm> _form;

protected:
    // Protected, so outside code has to go through create and gets a column with its form already
    // placed.
    TrainingNotes() = default;
};

class MatchNotes : public NotesColumn {
    PLATFORM_CLASS(MatchNotes)

    static std::shared_ptr<MatchNotes> create(const std::shared_ptr<Popup>& popup,
                                              std::shared_ptr<export_::DrillDataSource> source,
                                              std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> preview,
                                              double width, double height, int noteInputMode);

    std::shared_ptr<MatchNotesForm> _form;

protected:
    MatchNotes() = default;
};

} // namespace popups::trainingMatchNotes

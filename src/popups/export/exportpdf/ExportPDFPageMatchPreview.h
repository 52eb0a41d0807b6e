#pragma once

#include "popups/export/exportpdf/ExportPDFPagePreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"

#include <memory>
#include <string>
#include <vector>

namespace drill::nodes {
class MatchNode;
}

namespace popups::export_::exportpdf {

// The match-notes page of a drill: under the picture a four-line block (date and opposition, time and venue,
// formation and coach, line-up and substitutes) on two shaded bands, then the Notes box held to six lines. The
// page grows under a long block or long notes. The lists of names are fixed when the page is built; a non-zero
// `updateDrillVO` argument reads the notes again.
class ExportPDFPageMatchPreview : public ExportPDFPagePreview {
    PLATFORM_CLASS(ExportPDFPageMatchPreview)

    static constexpr int NOTES_LINES = 6;
    static constexpr double LIST_STEP = 11;

    // Throws "Drill data is not loaded" when the source holds no drill.
    static std::shared_ptr<ExportPDFPageMatchPreview> create(std::shared_ptr<DrillDataSource> source,
                                                             double pageWidth, double pageHeight,
                                                             int noteInputMode);

    void dispose() override;
    void setup(double y) override;
    void updateDrillForm() override;
    bool updateDrillVO(int reload) override;
    bool get_overflowFlag() const override { return notesTextField->overflowFlag(); }
    std::string get_drillName() const override;

    std::string get_notesText() const { return notesTextField->text(); }
    // Places the Notes label and field for a block starting at `y`; returns the y under it.
    double drawDrillNotes(double x, double y, bool reload);

    double drillMatchVOY() const { return _drillMatchVOY; }
    const std::vector<std::shared_ptr<platform::TextField>>& lineupText() const { return _lineupText; }
    const std::vector<std::shared_ptr<platform::TextField>>& subsText() const { return _subsText; }
    // Values of lines 1 to 3: date, opposition, time, venue, formation, coach.
    std::vector<std::shared_ptr<platform::TextField>> valueFields() const;
    const std::shared_ptr<platform::Sprite>& firstRow() const { return _firstRow; }
    const std::shared_ptr<platform::Sprite>& secondRow() const { return _secondRow; }

    std::shared_ptr<MultiLineTextField> notesTextField;

protected:
    ExportPDFPageMatchPreview() = default;
    void init(std::shared_ptr<DrillDataSource> source, double pageWidth, double pageHeight, int noteInputMode);

private:
    double createFirstLineMatchInfo(double y);
    double createSecondLineMatchInfo(double y);
    double createThirdLineMatchInfo(double y);
    double createFourthLineMatchInfo(double y);
    double updateFirstLineMatchInfo(double y);
    double updateSecondLineMatchInfo(double y);
    double updateThirdLineMatchInfo(double y);
    double updateFourthLineMatchInfo(double y);
    double createDrillNotes(double x, double y);
    void redrawBand(const std::shared_ptr<platform::Sprite>& band, const platform::TextField& value);
    std::shared_ptr<platform::TextField> label(const std::string& html, const std::shared_ptr<platform::Sprite>& column);
    std::shared_ptr<platform::TextField> value(const std::shared_ptr<platform::Sprite>& column, double width = 0);
    void fitLabels();
    double rightValueWidth(double share) const;

    static constexpr double RIGHT_LABEL_X = 5;
    platform::TextFormat _labelFormat = getHeaderTextFormat();
    double _leftValueX = 0, _rightValueX = 0;
    std::shared_ptr<drill::nodes::MatchNode> _match;
    double _drillMatchVOY = 0;
    std::shared_ptr<platform::Sprite> _matchBoxLeft, _matchBoxRight;
    std::shared_ptr<platform::TextField> _matchDateLabel, _matchDateText, _matchTimeLabel, _matchTimeText,
        _formationLabel, _formationText, _lineupLabel;
    std::shared_ptr<platform::TextField> _oppositionLabel, _oppositionText, _venueLabel, _venueText, _coachLabel,
        _coachText, _subsLabel;
    std::shared_ptr<platform::TextField> _notesLabelText;
    std::shared_ptr<platform::Sprite> _firstRow, _secondRow;
    std::vector<std::shared_ptr<platform::TextField>> _subsText;
    std::vector<std::shared_ptr<platform::TextField>> _lineupText;
};

} // namespace popups::export_::exportpdf

#pragma once

#include "popups/export/exportpdf/ExportPDFPagePreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"

#include <memory>
#include <string>

namespace drill::nodes {
class TrainingNode;
}

namespace popups::export_::exportpdf {

// The training-notes page of a drill: under the picture two info boxes (date, time, duration; pitch area,
// players, level) and four text rows held to 2, 6, 5 and 3 lines. `updateDrillVO` takes a mask of the rows whose
// text it first reads again from the drill (1 objective, 2 description, 4 coaching points, 8 progression); the
// timer's passes (mask 0) only follow the rows' heights. Reads the drill, never writes it.
class ExportPDFPageTrainingPreview : public ExportPDFPagePreview {
    PLATFORM_CLASS(ExportPDFPageTrainingPreview)

    enum Mask { OBJECTIVE = 1, DESCRIPTION = 2, COACHING_POINTS = 4, PROGRESSION = 8, ALL = 15 };

    // Throws "Drill data is not loaded" when the source holds no drill.
    static std::shared_ptr<ExportPDFPageTrainingPreview> create(std::shared_ptr<DrillDataSource> source,
                                                                double pageWidth, double pageHeight,
                                                                int noteInputMode);

    void setup(double y) override;
    void updateDrillForm() override;
    bool updateDrillVO(int mask) override;
    bool get_overflowFlag() const override;
    std::string get_drillName() const override;

    // One layout pass; returns the y under the last row.
    double drawDrillTrainingVO(int mask, double x, double y);
    void updateLeftTrainingInfo();
    void updateRightTrainingInfo();
    static double calcMidYPos(const platform::TextField& field, bool withMargin = true);

    double drillTrainingVOY() const { return _drillTrainingVOY; }
    // Value fields, for the notes forms and tests: date, time, duration, measurement, players, level.
    const std::shared_ptr<platform::TextField>& dateText() const { return _dateText; }
    const std::shared_ptr<platform::TextField>& timeText() const { return _timeText; }
    const std::shared_ptr<platform::TextField>& durationText() const { return _durationText; }
    const std::shared_ptr<platform::TextField>& measurementText() const { return _measurementText; }
    const std::shared_ptr<platform::TextField>& playersText() const { return _playersText; }
    const std::shared_ptr<platform::TextField>& levelText() const { return _levelText; }

    std::shared_ptr<MultiLineTextField> objectiveTextField;
    std::shared_ptr<MultiLineTextField> descriptionTextField;
    std::shared_ptr<MultiLineTextField> coachingTextField;
    std::shared_ptr<MultiLineTextField> progressionTextField;

protected:
    ExportPDFPageTrainingPreview() = default;
    void init(std::shared_ptr<DrillDataSource> source, double pageWidth, double pageHeight, int noteInputMode);

private:
    struct Row {
        std::shared_ptr<platform::TextField> label;
        std::shared_ptr<MultiLineTextField> field;
        int bit;
    };
    void createRow(Row& row, const std::string& label, double labelWidth, const platform::TextFormat& format);
    platform::TextFormat labelFormat(const std::string (&labels)[4], const double (&widths)[4]) const;
    double labelRoom(double labelWidth) const;
    // Places one row at (x, y), first giving it the drill's text when `update`; returns the row's height.
    double drawRow(const Row& row, bool update, double x, double y);
    std::string rowText(int bit) const;
    void createLeftTrainingInfo(double y);
    void createRightTrainingInfo(double y);

    std::shared_ptr<drill::nodes::TrainingNode> _training;
    double _drillTrainingVOY = 0;
    Row _rows[4];
    std::shared_ptr<platform::Sprite> _trainingBoxLeft;
    std::shared_ptr<platform::TextField> _dateLabel, _dateText, _timeLabel, _timeText, _durationLabel, _durationText;
    std::shared_ptr<platform::Sprite> _trainingBoxRight;
    std::shared_ptr<platform::TextField> _measurementLabel, _measurementText, _playersLabel, _playersText,
        _levelLabel, _levelText;
};

} // namespace popups::export_::exportpdf

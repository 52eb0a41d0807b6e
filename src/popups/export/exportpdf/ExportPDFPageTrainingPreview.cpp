/*
 * Lays out a drill's training notes as a fixed-height band of short facts above four labelled text
 * rows that grow with their text. The page picks up its training node in init and then runs the
 * base init, which calls back into get_drillName and setup, so whatever those read is set first.
 * Refreshing has two separate paths: updateDrillForm rewrites the facts in place, while
 * updateDrillVO re-reads the masked rows, stacks all four again and lets the base place the
 * footer. Info fields keep the positions given at setup, but row positions are worked out afresh
 * on each pass.
 */
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"

#include "drill/DrillData.h"
#include "drill/nodes/NotesNode.h"
#include "language/LanguageManager.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/NotesValues.h"
#include "popups/trainingMatchNotes/AgeGroups.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <stdexcept>

namespace popups::export_::exportpdf {

using language::LanguageManager;

namespace {

constexpr double kInfoHeight = 60;
constexpr double kStripHeight = 18;
// Both the least height a row takes and the height in which its label is centred.
constexpr double kRowMinHeight = 20;
constexpr double kRowGap = 5;
// Between a row's label column and its text.
constexpr double kLabelGap = 20;
constexpr double kLabelMinSize = 7;
// Added to a measured text width to get the field width that the text needs.
constexpr double kGutters = 4;
// Shared by the rows and the left info box, so their labels start at the same x.
constexpr double kRowsX = 20;

std::shared_ptr<platform::TextField> infoField(const platform::TextFormat& format) {
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setDefaultTextFormat(format);
    return field;
}

} // namespace

std::shared_ptr<ExportPDFPageTrainingPreview> ExportPDFPageTrainingPreview::create(
    std::shared_ptr<DrillDataSource> source, double pageWidth, double pageHeight, int noteInputMode) {
    // The constructor is protected, which make_shared cannot reach. The page has no fields until
    // init has run, and if init throws, the shared pointer frees it.
    auto page = std::shared_ptr<ExportPDFPageTrainingPreview>(new ExportPDFPageTrainingPreview());
    page->init(std::move(source), pageWidth, pageHeight, noteInputMode);
    return page;
}

void ExportPDFPageTrainingPreview::init(std::shared_ptr<DrillDataSource> source, double pageWidth,
                                        double pageHeight, int noteInputMode) {
    for (auto* field : {&_dateLabel, &_dateText, &_timeLabel, &_timeText, &_durationLabel, &_durationText,
                        &_measurementLabel, &_measurementText, &_playersLabel, &_playersText, &_levelLabel,
                        &_levelText})
        *field = nullptr;
    _drillTrainingVOY = 0;
    // Read before the base init, which needs it for the drill's name and for setup. The page keeps
    // this node: later edits to it show on a refresh, but a different node put in the drill would
    // not be picked up.
    _training = source->requireDrillData()->notes->training;
    objectiveTextField = MultiLineTextField::create(2, noteInputMode);
    descriptionTextField = MultiLineTextField::create(6, noteInputMode);
    coachingTextField = MultiLineTextField::create(5, noteInputMode);
    progressionTextField = MultiLineTextField::create(3, noteInputMode);
    // The order here must match the labels and widths arrays in setup, which are paired with the
    // rows by index.
    _rows[0] = {platform::TextField::create(), objectiveTextField, OBJECTIVE};
    _rows[1] = {platform::TextField::create(), descriptionTextField, DESCRIPTION};
    _rows[2] = {platform::TextField::create(), coachingTextField, COACHING_POINTS};
    _rows[3] = {platform::TextField::create(), progressionTextField, PROGRESSION};
    // The base takes noteInputMode before the page sizes, unlike this init; swapped numbers would
    // convert silently. The source is moved only here, after its last use above.
    ExportPDFPagePreview::init(std::move(source), noteInputMode, pageWidth, pageHeight);
}

std::string ExportPDFPageTrainingPreview::get_drillName() const {
    return _training ? NotesValues::text(_training->title) : "";
}

void ExportPDFPageTrainingPreview::setup(double y) {
    const double labelWidth = 0.15 * _pageWidth;
    const std::string labels[] = {LanguageManager::t("Objective", "151") + ":",
                                  LanguageManager::t("Description:", "150"),
                                  LanguageManager::t("Coaching Points", "152") + ":",
                                  LanguageManager::t("Progression:", "227")};
    // Coaching points gets 10 more before its label counts as too wide. The widest a label may
    // become is the same for all four, see labelRoom.
    const double widths[] = {labelWidth, labelWidth, labelWidth + 10, labelWidth};
    const auto format = labelFormat(labels, widths);
    for (int i = 0; i < 4; ++i) createRow(_rows[i], labels[i], widths[i], format);
    createLeftTrainingInfo(y);
    createRightTrainingInfo(y);
    // Must be set before the first layout pass, which starts the rows at this y.
    _drillTrainingVOY = y + kInfoHeight;
    updateDrillVO(ALL);
}

// The four labels share one format: when a translation is too long even for the gap before the text column, all
// give up their letter spacing and take the largest size (down to 7) at which each fits; only a label that still
// does not fit is cut with "...".
platform::TextFormat ExportPDFPageTrainingPreview::labelFormat(const std::string (&labels)[4],
                                                               const double (&widths)[4]) const {
    auto format = getTextFormatVOLabel();
    auto probe = platform::TextField::create();
    probe->setDefaultTextFormat(format);
    bool fits = true;
    for (int i = 0; i < 4; ++i) {
        probe->setText(labels[i]);
        fits = fits && probe->textWidth() + kGutters <= labelRoom(widths[i]);
    }
    if (fits) return format;
    format.letterSpacing = 0;
    // The label format must carry a size, as it is read without a check. If the four labels fit at
    // 12, 12, 9 and 10, all of them take 9.
    double size = *format.size;
    for (int i = 0; i < 4; ++i)
        size = std::min(size, utils::TextUtil::fittingSize(format, {labels[i]}, labelRoom(widths[i]), kLabelMinSize));
    format.size = size;
    return format;
}

double ExportPDFPageTrainingPreview::labelRoom(double labelWidth) const {
    // On a page 600 wide the text column starts 110 right of the label, so the room is 90 + 20 - 4
    // = 106. That exceeds both label widths in use, 90 and 100, so it is the limit for each row.
    return std::max(labelWidth, 0.15 * _pageWidth + kLabelGap - kGutters);
}

void ExportPDFPageTrainingPreview::createRow(Row& row, const std::string& label, double labelWidth,
                                             const platform::TextFormat& format) {
    row.label->setSelectable(false);
    row.label->setMouseEnabled(false);
    row.label->setWidth(labelWidth);
    row.label->setDefaultTextFormat(format);
    row.label->setText(label);
    // A longer translation also takes the gap before the text column, and is cut with "..." beyond it.
    if (row.label->textWidth() + kGutters > labelWidth) {
        const double room = labelRoom(labelWidth);
        row.label->setWidth(room);
        if (row.label->textWidth() + kGutters > room) utils::TextUtil::cutAndSet(*row.label, label, 1);
    }
    addChild(row.label);
    row.field->setWidth(getNotesTextFieldWidth());
    row.field->setDefaultTextFormat(getTextFormatVO());
    addChild(row.field);
}

std::string ExportPDFPageTrainingPreview::rowText(int bit) const {
    std::shared_ptr<drill::nodes::TextNode> node;
    switch (bit) {
    case OBJECTIVE: node = _training->objective; break;
    case DESCRIPTION: node = _training->description; break;
    case COACHING_POINTS: node = _training->coachingPoints; break;
    default: node = _training->progression; break;
    }
    return NotesValues::text(node);
}

double ExportPDFPageTrainingPreview::drawRow(const Row& row, bool update, double x, double y) {
    // A label 14 high in a row at y 100 lands at 103.
    place(row.label, x, y + (kRowMinHeight - textHeight(*row.label)) / 2);
    // The text has to be set before the height is measured below, or the next row would be placed
    // by the old text.
    if (update) row.field->setConstrainedText(rowText(row.bit));
    // The text shares the label's y, so its first line stays beside the label however many lines
    // follow.
    place(row.field, 0.15 * _pageWidth + x + kLabelGap, row.label->y());
    return std::max(kRowMinHeight, textHeight(*row.field));
}

double ExportPDFPageTrainingPreview::drawDrillTrainingVO(int mask, double x, double y) {
    double rowY = y;
    // Each row starts where the previous one ended, so one longer note pushes down those after it.
    // Four rows of least height take 4 * (20 + 5) = 100, and the result includes the gap after the
    // last row.
    for (const auto& row : _rows) rowY += drawRow(row, (mask & row.bit) != 0, x, rowY) + kRowGap;
    fitPage(rowY);
    return rowY;
}

bool ExportPDFPageTrainingPreview::updateDrillVO(int mask) {
    // Rows outside the mask keep their text but are still placed again: mask 5 re-reads the
    // objective and the coaching points, and mask 0 re-reads nothing.
    drawDrillTrainingVO(mask, kRowsX, _drillTrainingVOY);
    return get_overflowFlag();
}

bool ExportPDFPageTrainingPreview::get_overflowFlag() const {
    return std::any_of(std::begin(_rows), std::end(_rows), [](const Row& row) { return row.field->overflowFlag(); });
}

void ExportPDFPageTrainingPreview::updateDrillForm() {
    // The band's height is fixed, so new values here need no layout pass for the rows.
    updateLeftTrainingInfo();
    updateRightTrainingInfo();
}

double ExportPDFPageTrainingPreview::calcMidYPos(const platform::TextField& field, bool withMargin) {
    // Rests the field on the bottom of the info band rather than in its middle: a field 15 high
    // gets y 40, or 45 without the margin.
    return kInfoHeight - textHeight(field) - (withMargin ? 5 : 0);
}

void ExportPDFPageTrainingPreview::createLeftTrainingInfo(double y) {
    // Together with the box's own x of 20 this puts the values at the x of the rows' text column:
    // 130 on a page 600 wide.
    const double valueX = 0.15 * _pageWidth + 20;
    _trainingBoxLeft = drawBox(platform::Sprite::create(), 0.5 * _pageWidth - 40, kInfoHeight, -1, -1);
    _trainingBoxLeft->setX(kRowsX);
    _trainingBoxLeft->setY(y);
    addChild(_trainingBoxLeft);
    // The strip is wider than its box and runs on behind the right-hand info. That works because
    // the right box is added to the page later and so draws over it.
    auto strip = createBox(_pageWidth - 44, kStripHeight, BOX_FILL, BOX_LINE);
    strip->setX(-3);
    strip->setY(2);
    _trainingBoxLeft->addChild(strip);

    _dateLabel = infoField(getHeaderTextFormat());
    _dateLabel->setHtmlText(NotesValues::label(LanguageManager::t("Date:", "218")));
    place(_dateLabel, 0, 5);
    _dateText = infoField(getTextFormat());
    place(_dateText, valueX, 2.5);
    _timeLabel = infoField(getHeaderTextFormat());
    _timeLabel->setHtmlText(NotesValues::label(LanguageManager::t("Time:", "220")));
    place(_timeLabel, 0, (kInfoHeight - textHeight(*_timeLabel)) / 2);
    _timeText = infoField(getTextFormat());
    // Sample text that gives the field a line to measure. The real value replaces it at the end of
    // this method, and the y is not worked out again.
    _timeText->setText("Wj");
    place(_timeText, valueX, (kInfoHeight - textHeight(*_timeText)) / 2 - 1);
    _durationLabel = infoField(getHeaderTextFormat());
    _durationLabel->setHtmlText(NotesValues::label(LanguageManager::t("Duration:", "222")));
    place(_durationLabel, 0, calcMidYPos(*_durationLabel));
    _durationText = infoField(getTextFormat());
    _durationText->setText("Wj");
    place(_durationText, valueX, calcMidYPos(*_durationText));

    for (const auto& field : {_dateLabel, _dateText, _timeLabel, _timeText}) _trainingBoxLeft->addChild(field);
    auto second = createBox(_pageWidth - 44, kStripHeight, BOX_FILL, BOX_LINE);
    second->setX(-3);
    // Follows the duration label's place, so the strip stays behind that line whatever the label's
    // height. It is added before the duration fields so that they draw on top of it.
    second->setY(calcMidYPos(*_durationLabel) - 3);
    _trainingBoxLeft->addChild(second);
    _trainingBoxLeft->addChild(_durationText);
    _trainingBoxLeft->addChild(_durationLabel);
    updateLeftTrainingInfo();
}

void ExportPDFPageTrainingPreview::createRightTrainingInfo(double y) {
    const double valueX = 0.25 * _pageWidth;
    _trainingBoxRight = drawBox(platform::Sprite::create(), 0.5 * _pageWidth - 10, kInfoHeight, -1, -1);
    _trainingBoxRight->setX(0.5 * _pageWidth);
    _trainingBoxRight->setY(y);
    addChild(_trainingBoxRight);

    _measurementLabel = infoField(getHeaderTextFormat());
    _measurementLabel->setHtmlText(NotesValues::label(LanguageManager::t("Measurement:", "219")));
    place(_measurementLabel, 5, 5);
    _measurementText = infoField(getTextFormat());
    _measurementText->setWidth(0.4 * _pageWidth);
    place(_measurementText, valueX, 2.5);
    _playersLabel = infoField(getHeaderTextFormat());
    _playersLabel->setHtmlText(NotesValues::label(LanguageManager::t("Players:", "221")));
    place(_playersLabel, 5, (kInfoHeight - textHeight(*_playersLabel)) / 2);
    _playersText = infoField(getTextFormat());
    _playersText->setText("Wj");
    // Works out to 2.5 above the players label at any label height, the same offset as between the
    // measurement label and its value: a label 15 high sits at 22.5 and the value at 20.
    place(_playersText, valueX, calcMidYPos(*_playersLabel) / 2);
    _levelLabel = infoField(getHeaderTextFormat());
    // This caption has no colon of its own, so the suffix supplies it along with the closing bold
    // tag.
    _levelLabel->setHtmlText(NotesValues::label(LanguageManager::t("Level", "9844"), ":</b> "));
    place(_levelLabel, 5, calcMidYPos(*_levelLabel));
    _levelText = infoField(getTextFormat());
    _levelText->setText("Wj");
    place(_levelText, valueX, calcMidYPos(*_levelText));
    for (const auto& field : {_measurementLabel, _measurementText, _playersLabel, _playersText, _levelLabel,
                              _levelText})
        _trainingBoxRight->addChild(field);
    updateRightTrainingInfo();
}

void ExportPDFPageTrainingPreview::updateLeftTrainingInfo() {
    // Needs the fields made by createLeftTrainingInfo, which calls this last; afterwards
    // updateDrillForm calls it for each refresh.
    _dateText->setHtmlText(NotesValues::html(_training->date));
    _timeText->setHtmlText(NotesValues::html(NotesValues::trainingTime(_training->hour, _training->min)));
    _durationText->setHtmlText(NotesValues::html(NotesValues::duration(_training->duration)));
}

void ExportPDFPageTrainingPreview::updateRightTrainingInfo() {
    // Like the left side, this replaces the whole text of each field and leaves its position
    // alone, so it can be repeated freely once the fields exist.
    _measurementText->setHtmlText(NotesValues::html(NotesValues::measurement(_training->measurement)));
    _playersText->setHtmlText(NotesValues::html(NotesValues::players(_training->playersNo)));
    _levelText->setHtmlText(
        NotesValues::html(trainingMatchNotes::AgeGroups::getUserFacingLevel(_training->level)));
}

} // namespace popups::export_::exportpdf

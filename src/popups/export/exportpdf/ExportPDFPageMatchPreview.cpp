/*
 * Lays out the match details and notes under the drill picture and refreshes them from the match
 * node. The base init calls setup, which measures the labels, builds four lines from top to bottom
 * and ends with the notes; each line returns the y at which the next one starts. The create
 * methods make the fields once and pass on to update methods that place them, and updateDrillForm
 * runs those update methods again. The periodic updateDrillVO handles the notes alone, starting
 * from the stored _drillMatchVOY. Each of these passes ends in fitPage with the y under the notes.
 */
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"

#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "drill/nodes/NotesNode.h"
#include "language/LanguageManager.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/DrillPDFDocument.h"
#include "popups/export/exportpdf/NotesValues.h"
#include "popups/trainingMatchNotes/MatchFormations.h"
#include "utils/TextUtil.h"
#include "utils/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace popups::export_::exportpdf {

using language::LanguageManager;

namespace {

constexpr double kColumnHeight = 60;
// A band behind n lines of text is 13 * n + 6 high: 19 for one line, 32 for two.
constexpr double kBandLine = 13;
constexpr double kBandPad = 6;
constexpr double kNotesMinHeight = 20;
constexpr double kNotesX = 20;
constexpr double kBlockGap = 11 + 3;
constexpr double kLabelMinSize = 7;
constexpr double kLabelGap = 4;

} // namespace

std::shared_ptr<ExportPDFPageMatchPreview> ExportPDFPageMatchPreview::create(std::shared_ptr<DrillDataSource> source,
                                                                             double pageWidth, double pageHeight,
                                                                             int noteInputMode) {
    auto page = std::shared_ptr<ExportPDFPageMatchPreview>(new ExportPDFPageMatchPreview());
    page->init(std::move(source), pageWidth, pageHeight, noteInputMode);
    return page;
}

// The sprites, the fields and _match must exist before the base init is called, because that calls
// get_drillName and setup before it returns. The source is moved in the last statement, after the
// match node has been read from it. The line methods read _match directly, so the drill needs a
// match node.
void ExportPDFPageMatchPreview::init(std::shared_ptr<DrillDataSource> source, double pageWidth, double pageHeight,
                                     int noteInputMode) {
    _drillMatchVOY = 0;
    _matchBoxLeft = platform::Sprite::create();
    _matchBoxRight = platform::Sprite::create();
    _firstRow = platform::Sprite::create();
    _secondRow = platform::Sprite::create();
    _notesLabelText = platform::TextField::create();
    _match = source->requireDrillData()->notes->match;
    notesTextField = MultiLineTextField::create(NOTES_LINES, noteInputMode);
    ExportPDFPagePreview::init(std::move(source), noteInputMode, pageWidth, pageHeight);
}

std::string ExportPDFPageMatchPreview::get_drillName() const {
    return _match ? NotesValues::text(_match->title) : "";
}

std::vector<std::shared_ptr<platform::TextField>> ExportPDFPageMatchPreview::valueFields() const {
    return {_matchDateText, _oppositionText, _matchTimeText, _venueText, _formationText, _coachText};
}

// Uses _labelFormat, so fitLabels has to run first; otherwise a long translation would keep the
// normal header format and could run into its value.
std::shared_ptr<platform::TextField> ExportPDFPageMatchPreview::label(const std::string& html,
                                                                      const std::shared_ptr<platform::Sprite>& column) {
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setDefaultTextFormat(_labelFormat);
    field->setHtmlText(html);
    column->addChild(field);
    return field;
}

// A width of 0 leaves the field without wrapping. With a positive width the text wraps, and the
// resulting numLines is what makes a band or a line of the block higher. The field starts empty
// and its caller fills it.
std::shared_ptr<platform::TextField> ExportPDFPageMatchPreview::value(const std::shared_ptr<platform::Sprite>& column,
                                                                      double width) {
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    if (width > 0) {
        field->setWidth(width);
        field->setMultiline(true);
        field->setWordWrap(true);
    }
    field->setDefaultTextFormat(getTextFormat());
    column->addChild(field);
    return field;
}

// A translation longer than the room before its column's values first moves that column's values right, by at most
// a tenth of the page, narrowing them; labels that still do not fit all give up their letter spacing and take the
// largest size (down to 7) at which each fits, so that no label runs into its value.
void ExportPDFPageMatchPreview::fitLabels() {
    const auto t = [](const char* text, const char* key) { return LanguageManager::t(text, key); };
    // These have to be the same texts and endings that the create methods draw, or the widths
    // measured here would not hold for the real labels.
    const std::string left[] = {NotesValues::label(t("Match Date:", "228")), NotesValues::label(t("Match Time:", "230")),
                                NotesValues::label(t("Formation", "232"), ":</b> "),
                                NotesValues::label(t("Line-Up:", "234"))};
    const std::string right[] = {NotesValues::label(t("Opposition:", "229")),
                                 NotesValues::label(t("Venue", "147"), ":</b> "), NotesValues::label(t("Coach:", "233")),
                                 NotesValues::label(t("Subs:", "235"))};
    auto format = getHeaderTextFormat();
    auto probe = platform::TextField::create();
    // format is captured by reference, so each call measures with its current size and spacing.
    // That is what lets the loop below see the effect of each step. The probe field is never added
    // to the page.
    const auto widest = [&](const auto& labels) {
        probe->setDefaultTextFormat(format);
        double most = 0;
        for (const std::string& html : labels) {
            probe->setHtmlText(html);
            most = std::max(most, probe->textWidth());
        }
        return most;
    };
    // On a page 600 wide the left values start between 110 and 170 and the right ones between 100
    // and 160. A widest left label of 130 gives 130 + 4 = 134; one of 180 would need 184 and is
    // held at 170, which leaves the rest to the shrinking below.
    const double shiftLimit = 0.1 * _pageWidth;
    const double leftX = 0.15 * _pageWidth + 20, rightX = _pageWidth / 6;
    _leftValueX = std::clamp(widest(left) + kLabelGap, leftX, leftX + shiftLimit);
    _rightValueX = std::clamp(RIGHT_LABEL_X + widest(right) + kLabelGap, rightX, rightX + shiftLimit);
    const auto fits = [&] {
        return widest(left) + kLabelGap <= _leftValueX && RIGHT_LABEL_X + widest(right) + kLabelGap <= _rightValueX;
    };
    // The value positions are settled by now and only the format changes. From size 9 the steps
    // are 8.5, 8, 7.5 and 7, and the loop ends at 7 even when a label is still too wide, so it
    // cannot run on forever.
    if (!fits()) {
        format.letterSpacing = 0;
        while (!fits() && *format.size > kLabelMinSize) format.size = std::max(kLabelMinSize, *format.size - 0.5);
    }
    _labelFormat = format;
}

// Takes the shift of the right values off their width, so their right edge stays where it was.
// With a page of 600 and a share of 0.275, a value at 100 is 165 wide; moved to 130 it is 135
// wide, and both end at 265.
double ExportPDFPageMatchPreview::rightValueWidth(double share) const {
    return share * _pageWidth - (_rightValueX - _pageWidth / 6);
}

// fitLabels comes first because the line methods use the label format and the value positions it
// sets. The columns are drawn with -1 for both colours, which means no outline and no fill: they
// serve as containers at x 20 and at half the page width.
void ExportPDFPageMatchPreview::setup(double y) {
    fitLabels();
    const double columnWidth = _pageWidth / 2 - 40;
    drawBox(_matchBoxLeft, columnWidth, kColumnHeight, -1, -1);
    drawBox(_matchBoxRight, columnWidth, kColumnHeight, -1, -1);
    _matchBoxLeft->setX(20);
    _matchBoxRight->setX(_pageWidth / 2);
    addChild(_matchBoxLeft);
    addChild(_matchBoxRight);
    const double r1 = createFirstLineMatchInfo(y);
    const double r2 = createSecondLineMatchInfo(r1);
    const double r3 = createThirdLineMatchInfo(r2);
    const double r4 = createFourthLineMatchInfo(r3);
    // r1 to r4 are measured inside the column sprites, which themselves stand at y, so y is added
    // once to get back to page coordinates. With y = 300 and r4 = 100 the notes start at 300 + 14
    // + 100 = 414.
    _drillMatchVOY = y + kBlockGap + r4;
    fitPage(createDrillNotes(kNotesX, _drillMatchVOY));
}

double ExportPDFPageMatchPreview::createFirstLineMatchInfo(double y) {
    _matchDateLabel = label(NotesValues::label(LanguageManager::t("Match Date:", "228")), _matchBoxLeft);
    place(_matchDateLabel, 0, 5);
    _matchDateText = value(_matchBoxLeft);
    place(_matchDateText, _leftValueX, 2);
    _oppositionLabel = label(NotesValues::label(LanguageManager::t("Opposition:", "229")), _matchBoxRight);
    place(_oppositionLabel, RIGHT_LABEL_X, 5);
    _oppositionText = value(_matchBoxRight, rightValueWidth(0.275));
    place(_oppositionText, _rightValueX, 2);
    _firstRow->setX(-3);
    _firstRow->setY(2);
    // Index 0 puts the band behind the texts of the left column. It reaches across the right
    // column too, and lies behind that text because setup adds the right column after the left
    // one.
    _matchBoxLeft->addChildAt(_firstRow, 0);
    return updateFirstLineMatchInfo(y);
}

// Here y is a page coordinate: it moves both columns, and with them every line of the block. The
// returned y is relative to the columns, as the other lines expect.
double ExportPDFPageMatchPreview::updateFirstLineMatchInfo(double y) {
    _matchBoxLeft->setY(y);
    _matchBoxRight->setY(y);
    _oppositionText->setHtmlText(NotesValues::html(NotesValues::text(_match->opposition)));
    _matchDateText->setHtmlText(NotesValues::html(_match->date));
    // The band takes its height from the line count of the opposition, so the text has to be set
    // before this call.
    redrawBand(_firstRow, *_oppositionText);
    return _firstRow->y() + _firstRow->height();
}

// The old drawing is cleared first; without that, a band that gets shorter would still show its
// former height.
void ExportPDFPageMatchPreview::redrawBand(const std::shared_ptr<platform::Sprite>& band,
                                           const platform::TextField& value) {
    band->graphics().clear();
    drawBox(band, _pageWidth - 44, kBandLine * value.numLines() + kBandPad, BOX_FILL, BOX_LINE);
}

double ExportPDFPageMatchPreview::createSecondLineMatchInfo(double y) {
    _matchTimeLabel = label(NotesValues::label(LanguageManager::t("Match Time:", "230")), _matchBoxLeft);
    _matchTimeText = value(_matchBoxLeft);
    _venueLabel = label(NotesValues::label(LanguageManager::t("Venue", "147"), ":</b> "), _matchBoxRight);
    _venueText = value(_matchBoxRight, rightValueWidth(0.275));
    return updateSecondLineMatchInfo(y);
}

// The venue is set before its lines are counted, since it is the value here that can wrap. From y
// = 21, one line returns 21 + 13 + 6 + 3 = 43 and two lines return 56.
double ExportPDFPageMatchPreview::updateSecondLineMatchInfo(double y) {
    place(_matchTimeLabel, 0, y + 3);
    place(_matchTimeText, _leftValueX, y);
    place(_venueLabel, RIGHT_LABEL_X, y + 3);
    place(_venueText, _rightValueX, y);
    _matchTimeText->setHtmlText(NotesValues::html(NotesValues::matchTime(_match->hour, _match->min)));
    _venueText->setHtmlText(NotesValues::html(NotesValues::text(_match->venue)));
    return y + kBandLine * _venueText->numLines() + kBandPad + 3;
}

double ExportPDFPageMatchPreview::createThirdLineMatchInfo(double y) {
    _formationLabel = label(NotesValues::label(LanguageManager::t("Formation", "232"), ":</b> "), _matchBoxLeft);
    _formationText = value(_matchBoxLeft);
    _coachLabel = label(NotesValues::label(LanguageManager::t("Coach:", "233")), _matchBoxRight);
    _coachText = value(_matchBoxRight, rightValueWidth(0.275));
    _matchBoxLeft->addChildAt(_secondRow, 0);
    _secondRow->setX(-3);
    return updateThirdLineMatchInfo(y);
}

// The line above returned 3 more than its text takes up. The labels stand at y, while the values
// and the band start at y - 3. As in the first line, the right-hand value sets the height of the
// band, so it is filled before redrawBand.
double ExportPDFPageMatchPreview::updateThirdLineMatchInfo(double y) {
    place(_formationLabel, 0, y);
    place(_formationText, _leftValueX, y - 3);
    place(_coachLabel, RIGHT_LABEL_X, y);
    place(_coachText, _rightValueX, y - 3);
    _formationText->setHtmlText(
        NotesValues::html(trainingMatchNotes::MatchFormations::getUserFacingFormation(_match->formation)));
    _coachText->setHtmlText(NotesValues::html(NotesValues::text(_match->coachName)));
    redrawBand(_secondRow, *_coachText);
    _secondRow->setY(y - 3);
    return _secondRow->y() + _secondRow->height();
}

// Reads the names once and makes one field for each. updateFourthLineMatchInfo only moves these
// fields, so a change in the line-up does not show on a page that is already built.
double ExportPDFPageMatchPreview::createFourthLineMatchInfo(double y) {
    _lineupLabel = label(NotesValues::label(LanguageManager::t("Line-Up:", "234")), _matchBoxLeft);
    _subsLabel = label(NotesValues::label(LanguageManager::t("Subs:", "235")), _matchBoxRight);
    const auto drill = _drillDataSource->requireDrillData();
    _lineupText.clear();
    for (const auto& name : DrillPDFDocument::generateLineup(*drill)) {
        // Line-up names keep the text field's defaults; escaped, a name can hold no link to follow.
        auto field = platform::TextField::create();
        field->setDefaultTextFormat(getTextFormat());
        field->setHtmlText(NotesValues::html(name));
        field->setX(_leftValueX);
        _matchBoxLeft->addChild(field);
        _lineupText.push_back(field);
    }
    for (const auto& name : DrillPDFDocument::subNames(*drill)) {
        utils::trace(utils::here("ExportPDFPageMatchPreview", "createFourthLineMatchInfo"),
                     ": ExportPDFPagePreview: ", name);
        auto field = value(_matchBoxRight, rightValueWidth(0.33));
        field->setHtmlText(NotesValues::html(name));
        field->setX(_rightValueX);
        _subsText.push_back(field);
    }
    return updateFourthLineMatchInfo(y);
}

// The longer list decides where the block ends, and an empty list counts as one row so that its
// label keeps its room. Three line-up names and no substitutes return y + 33; two empty lists
// return y + 11.
double ExportPDFPageMatchPreview::updateFourthLineMatchInfo(double y) {
    place(_lineupLabel, 0, y + 3);
    place(_subsLabel, RIGHT_LABEL_X, y + 3);
    for (std::size_t i = 0; i < _lineupText.size(); ++i) _lineupText[i]->setY(y + LIST_STEP * i);
    for (std::size_t i = 0; i < _subsText.size(); ++i) _subsText[i]->setY(y + LIST_STEP * i);
    const double lineup = static_cast<double>(std::max<std::size_t>(_lineupText.size(), 1));
    const double subs = static_cast<double>(std::max<std::size_t>(_subsText.size(), 1));
    return std::max(y + LIST_STEP * lineup, y + LIST_STEP * subs);
}

// The width and the format of the notes field are set before drawDrillNotes loads the text,
// because the wrapping and the measured height depend on them.
double ExportPDFPageMatchPreview::createDrillNotes(double x, double y) {
    _notesLabelText->setSelectable(false);
    _notesLabelText->setMouseEnabled(false);
    _notesLabelText->setWidth(0.15 * _pageWidth);
    _notesLabelText->setDefaultTextFormat(constants::Typography::getFormatExportPDFDrillVOFontX());
    _notesLabelText->setText(LanguageManager::t("Notes:", "236"));
    _notesLabelText->setX(x);
    addChild(_notesLabelText);
    notesTextField->setWidth(getNotesTextFieldWidth());
    notesTextField->setDefaultTextFormat(constants::Typography::getFormatSessionBuilderDrillVOFontX());
    addChild(notesTextField);
    return drawDrillNotes(x, y, true);
}

// Without reload the text in the field stays as it is and only the positions and the height are
// worked out. The label is centred in the 20 units of the smallest block: a label 12 high stands
// at y + 4 and the notes at y + 2. Notes 50 high return y + 50, shorter ones than 20 return y +
// 20.
double ExportPDFPageMatchPreview::drawDrillNotes(double x, double y, bool reload) {
    if (reload) notesTextField->setConstrainedText(NotesValues::text(_match->notes));
    _notesLabelText->setY(y + (kNotesMinHeight - textHeight(*_notesLabelText)) * 0.5);
    notesTextField->setX(0.15 * _pageWidth + x + 20);
    notesTextField->setY(_notesLabelText->y() - 2);
    return y + std::max(kNotesMinHeight, textHeight(*notesTextField));
}

// A longer opposition, venue or coach name can move everything below it, so all four lines are
// placed again from _drillFormY and _drillMatchVOY is stored anew for later updateDrillVO calls.
// The label format and the value positions from setup stay.
void ExportPDFPageMatchPreview::updateDrillForm() {
    const double r1 = updateFirstLineMatchInfo(_drillFormY);
    const double r2 = updateSecondLineMatchInfo(r1);
    const double r3 = updateThirdLineMatchInfo(r2);
    const double r4 = updateFourthLineMatchInfo(r3);
    _drillMatchVOY = _drillFormY + kBlockGap + r4;
    fitPage(drawDrillNotes(kNotesX, _drillMatchVOY, true));
}

// The timer of the base class passes 0, which lays out the notes again without reading them from
// the node. The result tells whether the notes overflow their field.
bool ExportPDFPageMatchPreview::updateDrillVO(int reload) {
    fitPage(drawDrillNotes(kNotesX, _drillMatchVOY, reload != 0));
    return notesTextField->overflowFlag();
}

void ExportPDFPageMatchPreview::dispose() {
    _subsText.clear();
    _lineupText.clear();
    ExportPDFPagePreview::dispose();
}

} // namespace popups::export_::exportpdf

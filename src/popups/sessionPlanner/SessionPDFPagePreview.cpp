/*
 * Draws one page of a session's printout on screen and lets the user reorder its drills and choose
 * their notes. setup() lays the page out from top to bottom at fixed heights; the pictures come
 * through the pitch-image cache, and each answer adds a frame, the picture if there is one, and a
 * column of buttons. Edits change the session model shared with the other pages and raise CHANGE;
 * the page does not redraw itself. Callbacks hold the page weakly and find a drill by its slot in
 * drawn_ or by a weak entry, since both page and drill may be gone by then.
 */
#include "popups/sessionPlanner/SessionPDFPagePreview.h"

#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "popups/sessionPlanner/PageTextFields.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "utils/StringUtil.h"
#include "utils/TextUtil.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cmath>

namespace popups::sessionPlanner {

using constants::Typography;
using language::LanguageManager;
using platform::listener;

namespace {

constexpr double kFieldSize = 100;
constexpr double kFootGap = 6;
// The size a full pitch picture is measured against: one of exactly this size fills its box, a
// smaller one fills the same share of the box.
constexpr double kPictureWidth = DrillPitchImageCache::PICTURE_WIDTH;
constexpr double kPictureHeight = DrillPitchImageCache::PICTURE_HEIGHT;

// Pages are drawn anew on every edit of the session: each picture is filtered down once per shown size and the
// result shared by every later page, instead of each new page filtering the full-size picture again.
std::shared_ptr<platform::BitmapData> shownPicture(const std::shared_ptr<platform::BitmapData>& source, int width,
                                                   int height) {
    // The source is held weakly, so this list does not keep full-size pictures in memory; the
    // scaled copy is owned here and by the pages showing it.
    struct Entry {
        std::weak_ptr<platform::BitmapData> source;
        int width, height;
        std::shared_ptr<platform::BitmapData> scaled;
    };
    // Shared by all pages and used without a lock, so pages have to be drawn on one thread.
    static std::vector<Entry> entries;
    // Drops the copies of pictures that no longer exist; without this the list would grow for as
    // long as the program runs.
    std::erase_if(entries, [](const Entry& e) { return e.source.expired(); });
    // Pictures are matched by identity, not by pixels: a bitmap redrawn in place would still get
    // its earlier copy.
    for (const auto& e : entries)
        if (e.width == width && e.height == height && e.source.lock() == source) return e.scaled;
    auto scaled = std::make_shared<platform::BitmapData>(width, height, true, 0);
    platform::Matrix matrix;
    // The factor is target over source: 700 pixels shown at 350 give 0.5. The cast keeps the
    // division from being done in integers.
    matrix.scale(width / static_cast<double>(source->width()), height / static_cast<double>(source->height()));
    scaled->draw(*source, matrix, nullptr, "normal", nullptr, true);
    entries.push_back({source, width, height, scaled});
    return scaled;
}

struct LayoutRow {
    double w, h, noteInset, margin;
    bool notesBelow;
};
// Picture size, width taken from the page for the notes, space after each note, notes under or beside.
LayoutRow layoutRow(int layoutNum) {
    // The layout number is also the number of drills on a page. On a page 600 wide, layout 2
    // leaves 600 - 290 = 310 for the notes. Numbers other than 1 to 3 get the smallest row.
    switch (layoutNum) {
    case 1: return {350, 262.5, 40, 6, true};
    case 2: return {250, 181.25, 250 + 40, 12, false};
    case 3: return {175, 175 * 0.7, 175 + 40, 12, false};
    default: return {130, 81.25, 130 + 40, 12, false};
    }
}

// A page text field: not selectable, blind to the mouse, 100 × 100 unless sized.
std::shared_ptr<platform::TextField> pageField(const platform::TextFormat& format, double width = kFieldSize,
                                               double height = kFieldSize) {
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWidth(width);
    field->setHeight(height);
    field->setDefaultTextFormat(format);
    return field;
}

// A field without lines has no metrics to ask for, so its width is 0.
double firstLineWidth(const platform::TextField& field) {
    return field.numLines() > 0 ? field.getLineMetrics(0).width : 0;
}

double textHeight(const platform::TextField& field) { return utils::TextUtil::calculateHeight(field); }

// The text height without the format's leading after the last line: what a field needs to end on a box edge.
double inkHeight(const platform::TextField& field) {
    return textHeight(field) - field.defaultTextFormat().leading.value_or(0);
}

// Where a field's last line ends below the top of its parent.
double inkBottom(const platform::TextField& field) { return field.y() + inkHeight(field) - 2; }

// The header label inside its 25-high box, broken only between words: a word too long for the label widens it (up to
// maxWidth), then its leading and then its type get smaller (down to 6), and what still does not fit is shortened
// with "..."; the lines are centred in the box.
void fitLabelInBox(platform::TextField& label, const std::string& html, double maxWidth) {
    constexpr double kRoom = SessionPDFPagePreview::BOX_HEIGHT - 2;
    // Widens in steps of 2 and stops at maxWidth, even when a word still breaks there.
    while (!utils::TextUtil::wrapsBetweenWords(label) && label.width() < maxWidth)
        label.setWidth(std::min(maxWidth, label.width() + 2));
    auto format = label.defaultTextFormat();
    const auto fits = [&] { return utils::TextUtil::wrapsBetweenWords(label) && inkHeight(label) - 4 <= kRoom; };
    // The format comes first and the text is set again after it, because a default format applies
    // to text set later, not to text already in the field.
    const auto apply = [&] {
        label.setDefaultTextFormat(format);
        label.setHtmlText(html);
    };
    // Leading goes first, one unit at a time down to 0, as this costs no legibility in the letters
    // themselves.
    while (!fits() && format.leading.value_or(0) > 0) {
        format.leading = std::max(0.0, format.leading.value_or(0) - 1);
        apply();
    }
    // Half a point at a time: a size of 8 goes through 7.5, 7 and 6.5 to 6.
    while (!fits() && format.size.value_or(8) > 6) {
        format.size = format.size.value_or(8) - 0.5;
        apply();
    }
    if (!fits()) {
        // Kept aside because every cut rewrites the label; cutting the result of an earlier cut
        // would shorten the "..." as well.
        const std::string whole = label.text();
        // Starts one line below the present count and goes down to a single line, which stays even
        // if it is still too high.
        for (int lines = std::max(1, label.numLines() - 1); lines >= 1; --lines) {
            utils::TextUtil::cutAndSet(label, whole, lines);
            if (inkHeight(label) - 4 <= kRoom) break;
        }
    }
    // An ink height of 20 means 16 of lettering: (25 - 16) * 0.5 - 2 = 2.5, and with the gutter
    // the letters start at 4.5 and end at 20.5, with 4.5 left on both sides.
    label.setY((SessionPDFPagePreview::BOX_HEIGHT - (inkHeight(label) - 4)) * 0.5 - 2);
}

// A wrapped text whose lines run below the 25-high box keeps the words that fit, then "...": shortened at a word's
// end, a single word too long for the box cut to its first line.
void shortenToBox(platform::TextField& field, const std::string& text) {
    // The field must already have its text, width and position, since the check measures the
    // wrapped lines from the field's y.
    if (inkBottom(field) <= SessionPDFPagePreview::BOX_HEIGHT) return;
    std::vector<std::size_t> ends; // where each word ends
    // A word ends where a space follows it or where the text stops: "Pass and move" gives 4, 8 and
    // 13. Several spaces in a row give one end.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (text[i] == ' ' && text[i - 1] != ' ')) ends.push_back(i);
    // Trying a count also writes that text into the field. It needs at least one word, as
    // ends[words - 1] is read.
    const auto fitsWith = [&](std::size_t words) {
        field.setText(text.substr(0, ends[words - 1]) + "...");
        return inkBottom(field) <= SessionPDFPagePreview::BOX_HEIGHT;
    };
    std::size_t low = 0, high = ends.size(); // fitsWith(low) holds (0: nothing yet), fitsWith(high + 1) does not
    while (low < high) {
        // Rounded up so that the search moves on: with low 3 and high 4, rounding down would try 3
        // for ever. With five words of which three fit, it tries 3, then 4, and ends at 3.
        const std::size_t mid = (low + high + 1) / 2;
        if (fitsWith(mid)) low = mid;
        else high = mid - 1;
    }
    // The last count tried may have been one that did not fit, so the winning one is written
    // again.
    if (low > 0) fitsWith(low);
    else utils::TextUtil::cutAndSet(field, text, 1);
}

// The blank after the bold part keeps a value placed behind the label from touching it.
std::string boldLabel(const std::string& text) { return "<b>" + utils::StringUtil::escapeHtml(text) + "</b> "; }

std::string noteText(const std::shared_ptr<drill::nodes::TextNode>& node) { return node ? node->text : ""; }

// The pointer belongs to the drill's data and must not outlive it; null means the drill has no
// training notes.
const drill::nodes::TrainingNode* trainingOf(const DrillVOModel& drill) {
    if (!drill.drillData || !drill.drillData->notes) return nullptr;
    return drill.drillData->notes->training.get();
}

} // namespace

std::shared_ptr<SessionPDFPagePreview> SessionPDFPagePreview::create(double pageWidth, double pageHeight,
                                                                     int pageNum, int totalPages, int layoutNum,
                                                                     int numDrills,
                                                                     std::shared_ptr<SessionModel> sessionModel) {
    // The constructor is called directly because make_shared could not reach one that is not
    // public. Nothing is drawn here; that is left to setup().
    auto page = std::shared_ptr<SessionPDFPagePreview>(new SessionPDFPagePreview(
        pageWidth, pageHeight, pageNum, totalPages, layoutNum, numDrills, std::move(sessionModel)));
    page->setMouseEnabled(true);
    page->setMouseChildren(true);
    page->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                           listener(page.get(), &SessionPDFPagePreview::onRemovedFromStage));
    return page;
}

SessionPDFPagePreview::SessionPDFPagePreview(double w, double h, int num, int total, int layout, int drills,
                                             std::shared_ptr<SessionModel> model)
    : layoutNum(layout), sessionModel(std::move(model)), pageWidth(w), pageHeight(h), pageNum(num),
      totalPages(total), numDrills(drills), drillIndex(num * layout) {}

// Covers a page that is dropped without having been removed from the stage.
SessionPDFPagePreview::~SessionPDFPagePreview() { cancelPolls(); }

// The order matters: the background goes in first to lie under everything, and the foot line goes
// in before the page number, which shortens it to make room.
void SessionPDFPagePreview::setup() {
    auto background = platform::Sprite::create();
    background->graphics().beginFill(0xFFFFFF, 1);
    background->graphics().drawRect(0, 0, pageWidth, pageHeight);
    background->graphics().endFill();
    addChild(background);
    drawLeftInfo(36);
    drawRightInfo(36);
    drawSessionName(71);
    drawDrills(99, buttonColumns_);
    // Adding a column again brings it to the front, above the notes and drills drawn after it.
    // Only pictures answered during drawDrills() have a column by now; the rest get theirs in
    // onPicture().
    for (const auto& column : Drills(buttonColumns_)) addChild(column);
    drawCreatedUsing();
    drawPageNum();
}

std::shared_ptr<platform::Sprite> SessionPDFPagePreview::createBox(double width, double height, int fillColor,
                                                                   std::uint32_t lineColor) {
    auto box = platform::Sprite::create();
    auto& g = box->graphics();
    // -1 stands for no fill and leaves just the outline. It cannot clash with a colour, as black
    // is 0.
    if (fillColor != -1) {
        g.beginFill(static_cast<std::uint32_t>(fillColor), 1);
        g.drawRect(0, 0, width, height);
        g.endFill();
    }
    // Set after the fill is finished, so the filled rectangle does not get an outline of its own.
    g.lineStyle(1, lineColor);
    g.moveTo(0, 0);
    g.lineTo(width, 0);
    g.lineTo(width, height);
    g.lineTo(0, height);
    g.lineTo(0, 0);
    return box;
}

std::shared_ptr<platform::Sprite> SessionPDFPagePreview::drawLeftInfo(double y) {
    auto box = createBox(pageWidth * 0.5 - 16, BOX_HEIGHT);
    box->setX(MARGIN);
    box->setY(y);
    addChild(box);
    const double half = pageWidth * 0.5;
    // Stored values come from session files, possibly from the cloud: shown as text, never as markup.
    const auto pair = [&](const platform::TextFormat& labelFormat, const platform::TextFormat& valueFormat,
                          const std::string& label, const std::string& value, bool right, bool bottom) {
        auto labelField = pageField(labelFormat);
        labelField->setHtmlText(boldLabel(label));
        auto valueField = pageField(valueFormat);
        valueField->setHtmlText(utils::StringUtil::escapeHtml(value));
        // The right column starts one label width before the middle of the page: 300 - 100 = 200
        // on a page 600 wide.
        labelField->setX(right ? half - labelField->width() : 8);
        // The value follows the label's measured text, not its field, so a longer translation
        // pushes it to the right.
        valueField->setX(labelField->x() + firstLineWidth(*labelField));
        // The second row ends at the box's bottom edge; counting the labels' trailing leading would lift it
        // onto the first.
        labelField->setY(bottom ? BOX_HEIGHT - inkHeight(*labelField) : 0);
        valueField->setY(bottom ? BOX_HEIGHT - inkHeight(*valueField) : 0);
        box->addChild(labelField);
        box->addChild(valueField);
    };
    const auto& s = *sessionModel;
    pair(Typography::getFormatSessionBuilder(), Typography::getFormatSessionBuilderText(),
         LanguageManager::t("Date:", "218"), s.date, false, false);
    pair(Typography::getFormatSessionBuilder(), Typography::getFormatSessionBuilderText(),
         LanguageManager::t("Duration:", "222"), SessionValues::toDisplay(s.duration), true, false);
    pair(Typography::getFormatSessionBuilder(), Typography::getFormatSessionBuilderText(),
         LanguageManager::t("Time:", "220"), formatTime(s.hour, s.min), false, true);
    pair(getHeaderTextFormat(), getHeaderTextFormat(), LanguageManager::t("Level:", "9967"), s.getUserFacingLevel(),
         true, true);
    return box;
}

std::shared_ptr<platform::Sprite> SessionPDFPagePreview::drawRightInfo(double y) {
    const double boxWidth = pageWidth * 0.5 - 16;
    auto box = createBox(boxWidth, BOX_HEIGHT);
    box->setX(pageWidth * 0.5);
    box->setY(y);
    addChild(box);
    auto label = pageField(Typography::getFormatSessionBuilder(), 64);
    label->setWordWrap(true);
    label->setMultiline(true);
    const std::string caption = boldLabel(LanguageManager::t("Session Objective:", "197"));
    label->setHtmlText(caption);
    // The label may take up to 40 percent of the box, which leaves the rest for the objective; on
    // a page 600 wide that is 0.4 * 284 = 113.6.
    fitLabelInBox(*label, caption, boxWidth * 0.4);
    label->setX(8);
    box->addChild(label);
    auto objective = TextFieldWithMaxLines::create(2);
    objective->setDefaultTextFormat(getHeaderTextFormat2());
    objective->setMultiline(true);
    objective->setWordWrap(true);
    objective->setHtmlText(utils::StringUtil::escapeHtml(sessionModel->objective));
    // Beside the label and inside the box: the text wraps before the box's right edge and is shortened to the
    // lines the box holds, rather than running past the outline, where the page's view cut it.
    double widest = 0;
    for (int i = 0; i < label->numLines(); ++i) widest = std::max(widest, label->getLineMetrics(i).width);
    // Clears the label's gutter and widest line with a small gap, less the objective's own gutter.
    // A widest line of 50 gives 62 and is raised to 68, which keeps short labels aligned; one of
    // 70 gives 82.
    const double objectiveX = std::max(68.0, label->x() + 2 + widest + 4 - 2);
    // At most 140 wide and never negative: in a box of 284 with the text at 82, 200 would be free
    // and 140 is used.
    objective->setWidth(std::max(0.0, std::min(140.0, boxWidth - objectiveX - 2)));
    objective->setHeight(kFieldSize);
    objective->setX(objectiveX);
    objective->setY(-3);
    // Comes after width, x and y are set, because the shortening measures how the text wraps and
    // where its last line ends. It writes plain text, so the raw objective is passed, not the
    // escaped one.
    shortenToBox(*objective, sessionModel->objective);
    box->addChild(objective);
    return box;
}

double SessionPDFPagePreview::drawSessionName(double y) {
    auto box = createBox(pageWidth - 26, 20, 0xD8F8FF, 0xB8D8EE);
    box->setX(MARGIN);
    box->setY(y);
    addChild(box);
    auto field = pageField(Typography::getFormatSessionBuilderName(), pageWidth - 16);
    // A session without a name shows the translated placeholder. The name is set as plain text and
    // needs no escaping.
    field->setText(sessionModel->name.empty() ? LanguageManager::t("Session / Topic Name", "193") : sessionModel->name);
    field->setX(0);
    field->setY((20 - textHeight(*field)) * 0.5);
    box->addChild(field);
    return 20;
}

void SessionPDFPagePreview::drawCreatedUsing() {
    auto format = Typography::getFormatSessionBuilder({}, 8);
    format.letterSpacing = 0.75;
    auto field = pageField(format, pageWidth, 10);
    field->setText(LanguageManager::t("Created using Quenlin Vellora", "198"));
    field->setX(MARGIN);
    field->setY(pageHeight - textHeight(*field) - 8);
    // As tall as its line, so that descenders are not cut off.
    field->setHeight(textHeight(*field));
    // Remembered for drawPageNum(), which fits this line to the space the page number leaves.
    createdUsing_ = field;
    addChild(field);
}

void SessionPDFPagePreview::drawPageNum() {
    auto field = platform::TextField::create();
    field->setMouseEnabled(false);
    field->setWidth(150);
    field->setHeight(10);
    field->setDefaultTextFormat(Typography::getFormatSessionBuilder({}, 9));
    // Pages are counted from 0 inside and from 1 for the reader: page 0 of 3 reads 1 / 3.
    field->setText(LanguageManager::t("Page", "189") + " " + std::to_string(pageNum + 1) + " / " +
                   std::to_string(totalPages));
    field->setAutoSize("left");
    // Placed by its measured text so that it ends near the right edge whatever the number of
    // digits; with left auto-size the field keeps this x as it grows.
    field->setX(pageWidth - firstLineWidth(*field) - 8 - 10);
    field->setY(pageHeight - textHeight(*field) - 8);
    addChild(field);
    // The foot line ends before the page number instead of running under it.
    if (createdUsing_) {
        // A page number at 540 and a foot line starting at 8 leave 540 - 6 - 8 = 526, of which 522
        // is for letters once the field's gutters are taken off.
        const double room = field->x() - kFootGap - createdUsing_->x();
        createdUsing_->setWidth(std::max(room, 0.0));
        if (firstLineWidth(*createdUsing_) > room - 4) {
            const std::string whole = createdUsing_->text();
            utils::TextUtil::cutAndSet(*createdUsing_, whole);
        }
    }
}

platform::TextFormat SessionPDFPagePreview::getHeaderTextFormat() const {
    platform::TextFormat format(Typography::get_fontName(), 8, 0x000000, false);
    format.align = "left";
    return format;
}

platform::TextFormat SessionPDFPagePreview::getHeaderTextFormat2() const {
    platform::TextFormat format(Typography::FONT_ARIAL_UNICODE_REGULAR.getName(), 8, 0x000000, false);
    format.align = "left";
    // Because of this leading, inkHeight() and textHeight() differ for fields with this format.
    format.leading = 2;
    return format;
}

// Single digits get a leading zero and each half can be missing by itself: "9" and "5" give "09h :
// 05m", "N/A" and "30" give "N/A : 30m", and two missing values give one "N/A" instead of a pair.
std::string SessionPDFPagePreview::formatTime(const std::string& hour, const std::string& min) {
    const std::string na(SessionValues::NOT_AVAILABLE);
    if (hour == na && min == na) return na;
    std::string result;
    if (hour == na)
        result += hour + " : ";
    else
        result += (hour.size() > 1 ? hour : "0" + hour) + "h : ";
    if (min == na)
        result += na;
    else
        result += (min.size() > 1 ? min : "0" + min) + "m";
    return result;
}

void SessionPDFPagePreview::createLogo(const LogoData& logoData) {
    // Replaces an earlier logo. The parent is checked because removeChild() must be given an
    // actual child of this page.
    if (logo && logo->parent() == this) removeChild(logo);
    if (const auto* def = std::get_if<LogoData::Default>(&logoData.value)) {
        auto sprite = platform::Sprite::create();
        auto bitmap = platform::Bitmap::create(def->bitmap);
        bitmap->setWidth(20);
        bitmap->setHeight(20);
        sprite->addChild(bitmap);
        // The lettering beside the icon is optional: when the clip cannot be found, the icon
        // stands alone.
        if (auto symbol = platform::Assets::getMovieClip(def->text)) {
            symbol->setScaleX(0.2);
            symbol->setScaleY(0.2);
            symbol->setX(32);
            symbol->setY(2);
            sprite->addChild(symbol);
        }
        sprite->setY(8);
        logo = sprite;
    } else {
        const auto& custom = std::get<LogoData::Custom>(logoData.value);
        auto bitmap = platform::Bitmap::create(custom.bitmap);
        const double oldHeight = bitmap->height();
        // A picture without height is shown as it is: scaling it would divide by zero.
        if (oldHeight > 0 && oldHeight != 28) {
            // Width and height are both read before anything is set, since setting one may change
            // what the bitmap reports. A logo of 200 × 56 becomes 28 / 56 * 200 = 100 wide and 28
            // high.
            const double oldWidth = bitmap->width();
            bitmap->setHeight(28);
            bitmap->setWidth(28 / oldHeight * oldWidth);
        }
        bitmap->setY(3);
        logo = bitmap;
    }
    logo->setX(MARGIN);
    addChild(logo);
}

// Calling it again replaces the earlier details, and calling it with no data just removes them.
void SessionPDFPagePreview::createCoachDetails(const std::optional<CoachDetailsRecord>& data) {
    if (coachDetails && coachDetails->parent() == this) removeChild(coachDetails);
    coachDetails.reset();
    if (!data) return;
    coachDetails = common::ui::components::pdf::CoachDetails::create(data->iconBitmapData, data->profile, 28);
    coachDetails->setY(3);
    // The width depends on the coach's data, so the right-hand position can be worked out only
    // after the details are built.
    coachDetails->setX(pageWidth - coachDetails->width() - 10 - 8);
    addChild(coachDetails);
}

// The range is checked because numDrills was fixed when the page was made, while the session's
// list can shrink afterwards.
std::shared_ptr<DrillVOModel> SessionPDFPagePreview::drillAt(int index) const {
    const auto& drills = sessionModel->drillVOModels;
    if (index < 0 || index >= static_cast<int>(drills.size())) return nullptr;
    return drills[index];
}

void SessionPDFPagePreview::drawDrills(double y, Drills& drills) {
    const LayoutRow row = layoutRow(layoutNum);
    // Both members have to be set before the rows are drawn, because drawNote() uses them for its
    // width and spacing.
    drillVOWidth = pageWidth - row.noteInset;
    DRILLVO_MARGIN = row.margin;
    // The last page may be partly filled: five drills at two a page give page 2 the range 4 to
    // min(5, 6), so one drill.
    const int end = std::min(numDrills, drillIndex + layoutNum);
    for (int i = drillIndex; i < end; ++i) {
        const auto drill = drillAt(i);
        // A drill that has no data yet takes no space, and the next one moves up into its place.
        if (!drill || !drill->drillData) continue;
        drawDrillName(y, i);
        y += 28;
        drawDrill(8, y, row.w, row.h, i, drills);
        // Beside the picture the notes start 10 to the right of its edge: in layout 2 the picture
        // covers 8 to 258 and the notes begin at 268.
        if (row.notesBelow)
            drawDrillVO(8, y + row.h, i);
        else
            drawDrillVO(row.w + 18, y + 5, i);
        // The step depends on the picture, not on the length of the notes. In layout 2 a drill
        // takes 28 + 181.25 + 8 = 217.25, so the first starts at 99 and the second at 316.25.
        y += row.h + 8;
    }
}

double SessionPDFPagePreview::drawDrillName(double y, int index) {
    auto box = createBox(pageWidth - 26, 20, 0xE8E8E8, 0xD8D8D8);
    box->setX(MARGIN);
    box->setY(y);
    addChild(box);
    auto field = pageField(Typography::getFormatSessionBuilderDrillName(), pageWidth - 16);
    const auto drill = drillAt(index);
    field->setText(drill ? drill->shownTitle() : "");
    field->setX(0);
    field->setY((20 - textHeight(*field)) * 0.5);
    box->addChild(field);
    return 20;
}

double SessionPDFPagePreview::drawDrill(double x, double y, double w, double h, int index, Drills&) {
    const auto drill = drillAt(index);
    DrawnDrill drawn;
    drawn.entry = drill;
    drawn.index = index;
    drawn.x = x;
    drawn.y = y;
    drawn.w = w;
    drawn.h = h;
    // The callback gets this index and not a reference, because drawn_ may move its elements as
    // later drills are added.
    const std::size_t slot = drawn_.size();
    // Must be stored before the picture is asked for: an answer that comes at once already looks
    // the slot up.
    drawn_.push_back(std::move(drawn));
    // The page may be gone or replaced when the picture comes: hold it weakly.
    std::weak_ptr<SessionPDFPagePreview> weak = sharedAs<SessionPDFPagePreview>();
    const std::string key = drill && drill->imagePNGColorPath ? *drill->imagePNGColorPath : std::string();
    drawn_[slot].poll = DrillPitchImageCache::get_instance()->withBitmapData(
        key, {}, [weak, slot](bool ok, const DrillPitchImageCache::Bitmap& bitmap) {
            if (const auto page = weak.lock()) page->onPicture(slot, ok, bitmap);
        });
    return h;
}

// Both answers lead to a frame and buttons, so a drill whose picture failed can still be moved and
// have its notes chosen.
void SessionPDFPagePreview::onPicture(std::size_t slot, bool ok, const DrillPitchImageCache::Bitmap& bitmap) {
    if (slot >= drawn_.size()) return;
    DrawnDrill& drawn = drawn_[slot];
    // The frame doubles as the mark of an answered slot; a second answer would put another frame
    // and column on the page.
    if (drawn.box) return; // already answered
    drawn.poll.cancel();
    drawn.box = createBox(drawn.w, drawn.h, 0x80FF80);
    drawn.box->setX(drawn.x);
    drawn.box->setY(drawn.y);
    addChild(drawn.box);
    utils::trace(utils::here("SessionPDFPagePreview", "drawDrill"), ": picture: ", ok);
    if (ok && bitmap) {
        // The pixel size for this box: a picture of the reference width in a 350-wide box gets 350
        // pixels, one half as wide gets 175. At least 1, because the scale below divides by it.
        const int width = std::max(1, static_cast<int>(std::lround(bitmap->width() * drawn.w / kPictureWidth)));
        const int height = std::max(1, static_cast<int>(std::lround(bitmap->height() * drawn.h / kPictureHeight)));
        drawn.picture = platform::Bitmap::create(shownPicture(bitmap, width, height), "auto", true);
        // Makes up for the rounding: in layout 2 a full picture should be 181.25 high, gets 181
        // pixels and is stretched by 181.25 / 181.
        drawn.picture->setScaleX(drawn.w * bitmap->width() / kPictureWidth / width);
        drawn.picture->setScaleY(drawn.h * bitmap->height() / kPictureHeight / height);
        drawn.picture->setX(drawn.x);
        drawn.picture->setY(drawn.y);
        addChild(drawn.picture);
    }
    std::weak_ptr<SessionPDFPagePreview> weak = sharedAs<SessionPDFPagePreview>();
    // The move buttons hold the drill itself and not its index, which may have changed by the time
    // of a click. The chooser takes the slot because it also needs the frame's position.
    const std::weak_ptr<DrillVOModel> entry = drawn.entry;
    drawn.buttons = PagePreviewDrillButtons::create(
        BUTTON_SIZE,
        [weak, entry] {
            if (const auto page = weak.lock()) page->moveDrill(entry, -1);
        },
        [weak, slot] {
            if (const auto page = weak.lock()) page->openChooser(slot);
        },
        [weak, entry] {
            if (const auto page = weak.lock()) page->moveDrill(entry, 1);
        });
    addChild(drawn.buttons);
    buttonColumns_.push_back(drawn.buttons);
    drawn.buttons->setX(pageWidth - drawn.buttons->width() - 16);
    drawn.buttons->setY(drawn.box->y() + (drawn.box->height() - drawn.buttons->height()) * 0.5);
    // Hidden until onMouseMove() finds the pointer level with this drill.
    drawn.buttons->setVisible(false);
    addEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &SessionPDFPagePreview::onMouseMove));
}

void SessionPDFPagePreview::onMouseMove(platform::Event& event) {
    const auto& mouse = platform::detail::castEvent<platform::MouseEvent>(event);
    for (auto& drawn : drawn_) {
        // Slots whose picture has not been answered have neither frame nor buttons yet.
        if (!drawn.box || !drawn.buttons) continue;
        // Stage coordinates are turned into the frame's own, so the test holds wherever the page
        // is placed or however it is scaled.
        const auto local = drawn.box->globalToLocal({mouse.stageX, mouse.stageY});
        // No right bound: the band reaches the buttons at the page's edge.
        drawn.buttons->setVisible(local.x > 0 && local.y > 0 && local.y < drawn.h);
    }
}

void SessionPDFPagePreview::openChooser(std::size_t slot) {
    if (slot >= drawn_.size()) return;
    const auto entry = drawn_[slot].entry.lock();
    // One chooser at a time: the open one is disposed of before the new drill is even looked up.
    if (drillVODrop) {
        drillVODrop->dispose();
        drillVODrop.reset();
    }
    const auto& drills = sessionModel->drillVOModels;
    const auto it = std::find(drills.begin(), drills.end(), entry);
    if (!entry || it == drills.end()) return; // the drill has left the session
    std::weak_ptr<SessionPDFPagePreview> weak = sharedAs<SessionPDFPagePreview>();
    // The index is the drill's present place in the session, not the one it had when the page was
    // drawn.
    drillVODrop = DrillVODrop::create(sessionModel, static_cast<int>(it - drills.begin()), layoutNum, [weak] {
        if (const auto page = weak.lock()) page->raiseChange();
    });
    // Set for certain here, as the button that leads to this call is created after the frame.
    const auto& box = drawn_[slot].box;
    drillVODrop->setX(64);
    drillVODrop->setY(box->y() + (box->height() - drillVODrop->height()) * 0.5);
    addChild(drillVODrop);
    drillVODrop->parentContainer = std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
}

void SessionPDFPagePreview::drawDrillVO(double x, double y, int index) {
    // Beside the picture the notes are raised: with the 5 the caller adds, they begin 7 above the
    // picture's top edge. In layout 1 they start right at its bottom edge.
    if (layoutNum != 1) y -= 12;
    const auto drill = drillAt(index);
    if (!drill) return;
    const SelectedNotes notes = drill->selectedNotes[sessionModel->getLayoutType()];
    // Each note returns the height it used, so a note that is not selected leaves no gap and those
    // after it move up.
    if (notes.objective) y += drawDrillObjectives(*drill, x, y);
    if (notes.description) y += drawDrillDescription(*drill, x, y);
    if (notes.coaching) y += drawDrillCoachingPoints(*drill, x, y);
    if (notes.progression) drawDrillProgression(*drill, x, y);
}

// Returns the distance to the next note, measured from the text and not from the field. A text 30
// high with a margin of 12 gives 30 + 12 + 6 = 48; with the same margin an empty note still takes
// at least 24.
double SessionPDFPagePreview::drawNote(const std::string& label, const std::string& text, bool sizesItself, double x,
                                       double y) {
    // The label stands on a line of its own above the note: a longer translation may take the note's width
    // before it is shortened with "...".
    auto labelField = pageField(Typography::getFormatSessionBuilderDrillVOFontBold(),
                                std::max(DRILLVO_LABEL_WIDTH_PERCENT * pageWidth, drillVOWidth));
    labelField->setHtmlText(label);
    // The 4 is the field's gutter on both sides, which textWidth() does not include.
    if (labelField->textWidth() + 4 > labelField->width()) utils::TextUtil::cutAndSet(*labelField, labelField->text(), 1);
    labelField->setX(x);
    labelField->setY(y);
    addChild(labelField);
    auto note = MutliLineTextField::create();
    note->setWidth(drillVOWidth);
    note->setHeight(kFieldSize);
    note->setDefaultTextFormat(Typography::getFormatSessionBuilderDrillVOFont());
    note->setText(text);
    // With auto-size the field grows with its text; without it the field stays 100 high, however
    // long the note is.
    if (sizesItself) note->setAutoSize("left");
    note->setX(x);
    note->setY(y + 6);
    addChild(note);
    return std::max(6.0, textHeight(*note)) + DRILLVO_MARGIN + 6;
}

double SessionPDFPagePreview::drawDrillObjectives(const DrillVOModel& drill, double x, double y) {
    const auto* training = trainingOf(drill);
    // The colon is added here because the translated word comes without one; for coaching points
    // and progression it is part of the translation. A drill without training notes shows the
    // label over an empty note.
    return drawNote("<b>" + utils::StringUtil::escapeHtml(LanguageManager::t("Objective", "151")) + "</b>:",
                    training ? noteText(training->objective) : "", false, x, y);
}

double SessionPDFPagePreview::drawDrillDescription(const DrillVOModel& drill, double x, double y) {
    const auto* training = trainingOf(drill);
    return drawNote("<b>" + utils::StringUtil::escapeHtml(LanguageManager::t("Description", "150")) + "</b>:",
                    training ? noteText(training->description) : "", true, x, y);
}

double SessionPDFPagePreview::drawDrillCoachingPoints(const DrillVOModel& drill, double x, double y) {
    const auto* training = trainingOf(drill);
    return drawNote("<b>" + utils::StringUtil::escapeHtml(LanguageManager::t("Coaching Points:", "226")) + "</b>",
                    training ? noteText(training->coachingPoints) : "", true, x, y);
}

double SessionPDFPagePreview::drawDrillProgression(const DrillVOModel& drill, double x, double y) {
    const auto* training = trainingOf(drill);
    return drawNote("<b>" + utils::StringUtil::escapeHtml(LanguageManager::t("Progression:", "227")) + "</b>",
                    training ? noteText(training->progression) : "", false, x, y);
}

void SessionPDFPagePreview::moveDrillIndex(int index, int delta) {
    auto& drills = sessionModel->drillVOModels;
    const int last = static_cast<int>(drills.size()) - 1;
    // The first drill cannot go up nor the last one down; such a click changes nothing and raises
    // no event.
    if ((delta < 0 && index == 0) || (delta > 0 && index == last)) return;
    const int target = index + delta;
    // Also catches an index that is out of date, and an empty session, where last is -1.
    if (index < 0 || index > last || target < 0 || target > last) return;
    // A second owner, so the drill survives being erased from the list.
    auto drill = drills[index];
    drills.erase(drills.begin() + index);
    // The target is right in both directions although the list is one shorter now: from A B C,
    // moving A down erases it and inserts it at 1, giving B A C; moving C up inserts it at 1,
    // giving A C B.
    drills.insert(drills.begin() + target, std::move(drill));
    raiseChange();
}

void SessionPDFPagePreview::moveDrill(const std::weak_ptr<DrillVOModel>& entry, int delta) {
    const auto drill = entry.lock();
    const auto& drills = sessionModel->drillVOModels;
    // Looked up at the time of the click, because the list may have been reordered since the page
    // was drawn. A drill that is gone or no longer in the session is ignored.
    const auto it = std::find(drills.begin(), drills.end(), drill);
    if (!drill || it == drills.end()) return;
    moveDrillIndex(static_cast<int>(it - drills.begin()), delta);
}

// The model has to hold the change already, as the event carries no details of it.
void SessionPDFPagePreview::raiseChange() {
    // Kept alive through the dispatch: the column drops this page in its handler.
    const auto self = shared_from_this();
    platform::Event change(platform::Event::CHANGE);
    dispatchEvent(change);
}

// May run more than once for a page, on removal and again in the destructor, and also after
// onPicture() has cancelled a poll itself.
void SessionPDFPagePreview::cancelPolls() {
    for (auto& drawn : drawn_) drawn.poll.cancel();
}

void SessionPDFPagePreview::onRemovedFromStage(platform::Event& event) {
    // A removal event that belongs to a child must not tear down the whole page.
    if (event.target() != this) return;
    // Taken off first, so that nothing done in dispose() can lead back into this handler.
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        listener(this, &SessionPDFPagePreview::onRemovedFromStage).id());
    // Polls stop before the page is disposed of, so that no picture is drawn onto it afterwards.
    cancelPolls();
    dispose();
}

} // namespace popups::sessionPlanner

/*
 * Shows a date in a text field with an icon and lets the user pick another from a month panel that
 * is centred on the stage. The committed date is datePickerDate_, while monthDate_, kept on the
 * first of a month, says which month the panel shows; paging changes only the latter until a day
 * is chosen. Opening builds the panel and draws the grid, and paging empties and redraws it,
 * taking keyboard focus anew each time. A day click and Enter end in one shared commit step, which
 * sends CHANGE and closes the panel. Emptying the grid works only while the panel is open, so it
 * has to come before closing.
 */
#include "common/ui/DatePicker.h"

#include "common/ui/Shell.h"
#include "common/ui/components/RoundedRectangle.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "platform/Numbers.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace common::ui {

using keyboard::XFocusManager;
using platform::CivilDateTime;

namespace {

constexpr const char* BUTTON_IMAGE = "assets/img/btn_datepicker.png";
constexpr const char* LEFT_ARROW = "assets/img/left_arrow.png";
constexpr const char* RIGHT_ARROW = "assets/img/right_arrow.png";
// Day cells start at this child index because drawWeekdays runs before drawDays. Loops over days
// begin here: the children before it are text fields, not the sprites that keyboardHandler casts
// to.
constexpr int FIRST_DAY_CELL = 7; // the grid holds the seven weekday letters first
// Starting distance for the neighbour search in keyboardHandler. The comparison is strict, so only
// a cell nearer than 999 can be picked.
constexpr double NO_BEST = 999;

// Fills for the day cells. LOOK_HOVER and LOOK_SELECTED are equal, so the cell under the pointer
// looks the same as the one the arrow keys have reached.
constexpr std::uint32_t LOOK_PLAIN = 0xFFFFFF;
constexpr std::uint32_t LOOK_CHOSEN = 0xA7C6EE;
constexpr std::uint32_t LOOK_TODAY = 0xC6D0DB;
constexpr std::uint32_t LOOK_HOVER = 0xCEDBEF;
constexpr std::uint32_t LOOK_SELECTED = 0xCEDBEF;
constexpr std::uint32_t LOOK_OUTLINE = 0xA0A0A0;

// Keeps empty parts and returns at least one part even for empty text, so callers may read element
// 0 without a check. For example "5//24" gives "5", "" and "24".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// A field without digits counts 0.
std::int64_t field(const std::vector<std::string>& parts, std::size_t i) {
    // A missing part counts as 0 too, so a time that was not given becomes midnight.
    if (i >= parts.size()) return 0;
    return platform::parseInt(parts[i]).value_or(0);
}

// "YYYY-MM-DD" (midnight) or "YYYY-MM-DD hh:mm:ss"; any other length is rejected.
std::optional<CivilDateTime> dateFromText(const std::string& text) {
    // The length alone picks the layout. Months are zero-based in CivilDateTime, hence the minus
    // one: "2024-03-05" becomes (2024, 2, 5).
    if (text.size() == 10) {
        const auto ymd = split(text, '-');
        return CivilDateTime(field(ymd, 0), field(ymd, 1) - 1, field(ymd, 2));
    }
    if (text.size() == 19) {
        const auto pieces = split(text, ' ');
        const auto ymd = split(pieces[0], '-');
        // Nineteen characters need not contain a space; without one there is no second piece, and
        // the hour, minute and second all read as 0.
        const auto hms = pieces.size() > 1 ? split(pieces[1], ':') : std::vector<std::string>{};
        return CivilDateTime(field(ymd, 0), field(ymd, 1) - 1, field(ymd, 2), field(hms, 0), field(hms, 1),
                             field(hms, 2));
    }
    return std::nullopt;
}

// Turns day/month/year text into the dashed form and lets dateFromText finish the work. "5/3/24"
// becomes the parts "05", "03" and "2024", then "2024-03-05". Fewer than three parts are rejected.
std::optional<CivilDateTime> dayMonthYear(const std::string& text) {
    auto parts = split(text, '/');
    if (parts.size() < 3) return std::nullopt;
    std::string lower = parts[1];
    // The cast to unsigned char is required: std::tolower is undefined for the negative values
    // that a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A short month name, in any case, is replaced by its one-based number with two digits. Text
    // that matches no name, such as a number, stays as it is.
    for (std::size_t m = 0; m < DatePicker::_monthNamesShortLowerCase.size(); ++m) {
        if (lower == DatePicker::_monthNamesShortLowerCase[m]) {
            parts[1] = (m + 1 < 10 ? "0" : "") + std::to_string(m + 1);
            break;
        }
    }
    // Two-digit years land in 2000 to 2099, so "99" means 2099. With a fourth part the year is not
    // expanded, and the result is then too short for dateFromText.
    if (parts.size() == 3 && parts[2].size() == 2) parts[2] = "20" + parts[2];
    // Pads day and month to two digits, since dateFromText accepts only exact lengths.
    for (std::size_t i = 0; i < 3; ++i)
        while (parts[i].size() < 2) parts[i] = "0" + parts[i];
    return dateFromText(parts[2] + "-" + parts[1] + "-" + parts[0]);
}

std::optional<CivilDateTime> parseDate(const std::string& text) {
    const auto dash = text.find('-');
    const auto colon = text.find(':');
    // A dash ahead of any colon means the dashed layout; everything else is tried as
    // day/month/year. "5-3-24" therefore goes to dateFromText and fails on its length of 6.
    if (dash != std::string::npos && (colon == std::string::npos || dash < colon)) return dateFromText(text);
    return dayMonthYear(text);
}

} // namespace

std::shared_ptr<DatePicker> DatePicker::create(const std::optional<std::string>& date,
                                               const std::optional<platform::TextFormat>& format, double width,
                                               double height, std::optional<std::uint32_t> backgroundColor) {
    // The shared pointer must exist before the picker is used, because takeFocus calls
    // shared_from_this().
    std::shared_ptr<DatePicker> picker(new DatePicker());
    picker->init(date, format, width, height, backgroundColor);
    return picker;
}

void DatePicker::init(const std::optional<std::string>& date, const std::optional<platform::TextFormat>& format,
                      double width, double height, std::optional<std::uint32_t> backgroundColor) {
    // Today is the default and remains in place when no date is passed, because set_date leaves
    // datePickerDate_ alone for an empty optional.
    datePickerDate_ = CivilDateTime::now();
    monthDate_ = CivilDateTime(datePickerDate_.year(), datePickerDate_.month(), 1);
    container_ = platform::Sprite::create();
    container_->setButtonMode(true);
    container_->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onOpenDatePicker));
    const platform::TextFormat textFormat = format ? *format : constants::Typography::getFormLabelNotBold();

    datePickerImage_ = platform::Bitmap::create(platform::Assets::getBitmapData(BUTTON_IMAGE));
    // Must run before the first imageWidth(): the compact layout scales the icon here, and the
    // background, text and icon positions all depend on the resulting width.
    calculateDatePickerImageSize();
    const double b = imageWidth();
    // With a width of 150, a height of 30 and an icon 20 wide, the background is 116 by 26. Placed
    // at 2, 2 by createBG, it keeps a margin of 2 above and below and ends 12 before the icon.
    container_->addChild(createBG(width - 10 - b - 4, height - 4));

    auto holder = platform::Sprite::create();
    createDateTextField(textFormat, width);
    positionDateTextField(height);
    holder->addChild(dateTextField_);
    holder->addChild(datePickerImage_);
    container_->addChild(holder);
    positionDatePickerImage(width, height);
    // Needs dateTextField_, so it follows the layout. The CHANGE it may send reaches no listener
    // of the caller, who does not have the picker yet.
    set_date(date);
    Box::init(container_, width, height, backgroundColor.value_or(0), 1, 0, 0, {}, {});
}

double DatePicker::imageWidth() const { return datePickerImage_->width(); }
double DatePicker::imageHeight() const { return datePickerImage_->height(); }
int DatePicker::textHeight() const { return utils::TextUtil::calculateHeight(*dateTextField_); }

void DatePicker::createDateTextField(const platform::TextFormat& format, double width) {
    dateTextField_ = platform::TextField::create();
    dateTextField_->setDefaultTextFormat(format);
    dateTextField_->setText(datePickerDate_.format(_dateFormat));
    dateTextField_->setSelectable(false);
    dateTextField_->setWidth(width - 20 - imageWidth());
    // The height is measured from the field itself, so the format and text have to be set first.
    dateTextField_->setHeight(textHeight());
}

void DatePicker::positionDateTextField(double height) {
    dateTextField_->setX(10);
    // Centres the text vertically: a height of 30 and a text height of 18 give y = 6.
    dateTextField_->setY((height - textHeight()) / 2);
}

std::shared_ptr<platform::DisplayObject> DatePicker::createBG(double width, double height) {
    auto bg = components::RoundedRectangle::create(width, height, 6, 0x979797, true, 0xFFFFFF);
    bg->setX(2);
    bg->setY(2);
    return bg;
}

void DatePicker::positionDatePickerImage(double width, double height) {
    datePickerImage_->setX(width - imageWidth());
    datePickerImage_->setY((height - imageHeight()) / 2);
}

// Unparsable text does not leave the old date standing: it becomes 1 January 1970 and still sends
// CHANGE. An empty optional sends nothing and keeps the date, but returns the panel to that date's
// month.
std::string DatePicker::set_date(const std::optional<std::string>& text) {
    const bool wasOpen = isOpen();
    // An open panel is closed and built again below, so that its title, grid and highlight follow
    // the new date.
    if (wasOpen) onCloseDatePicker();
    if (text) {
        if (auto parsed = parseDate(*text)) {
            datePickerDate_ = *parsed;
        } else {
            platform::trace("DatePicker::set_date: error parsing: " + *text + ", setting date to 1970-01-01");
            datePickerDate_ = CivilDateTime(1970, 0, 1);
        }
        dispatchEvent(platform::Event(platform::Event::CHANGE));
    }
    monthDate_ = CivilDateTime(datePickerDate_.year(), datePickerDate_.month(), 1);
    dateTextField_->setText(datePickerDate_.format(_dateFormat));
    if (wasOpen) onOpenDatePicker();
    return get_date();
}

// ---- The calendar ----

platform::TextFormat DatePicker::panelFormat() const {
    platform::TextFormat format = constants::Typography::getFormLabel();
    format.align = "center";
    // Only the whole part of the scale enlarges the font: a size of 12 at scale 3.7 gives 36,
    // while the positions use the full 3.7.
    format.size = format.size.value_or(12) * std::trunc(_datePickerScale);
    return format;
}

std::shared_ptr<platform::TextField> DatePicker::panelText(const std::string& text) const {
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(panelFormat());
    field->setSelectable(false);
    field->setText(text);
    return field;
}

std::string DatePicker::monthTitle() const {
    // month() is zero-based and so indexes the name table directly.
    return std::string(_monthNames[static_cast<std::size_t>(monthDate_.month())]) + " " +
           std::to_string(monthDate_.year());
}

std::shared_ptr<platform::Sprite> DatePicker::monthButton(const char* image, bool next) {
    const double s = _datePickerScale;
    auto button = platform::Sprite::create();
    button->setButtonMode(true);
    // Smoothed: the small arrow images are drawn several times their size.
    auto arrow = platform::Bitmap::create(platform::Assets::getBitmapData(image), "auto", true);
    // Scaling comes before placing, because the position of the next button subtracts the arrow's
    // width. That puts the arrow's right edge 10 * s inside the panel, mirroring the previous
    // button.
    arrow->setScaleX(s);
    arrow->setScaleY(s);
    button->addChild(arrow);
    button->setX(next ? PANEL_WIDTH * s - 10 * s - arrow->width() : 10 * s);
    button->setY((HEADER_HEIGHT * s - arrow->height()) / 2);
    if (next) button->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onNextMonthClick));
    else button->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onPreviousMonthClick));
    return button;
}

void DatePicker::onOpenDatePicker() {
    // A click on the picker while the panel is open closes it, so the same listener serves as a
    // toggle.
    if (isOpen()) {
        onCloseDatePicker();
        return;
    }
    platform::Stage* s = stage();
    // Leaves before the mask call, so a picker that is not on a stage makes no asyncMask call
    // without the noAsyncMask that closing makes.
    if (!s) return;
    Shell::asyncMask(false);
    // The smaller ratio wins, so the panel fits both directions. On a stage of 802 by 411 the
    // ratios are STAGE_SHARE and half of it, and the scale is 2 * STAGE_SHARE.
    _datePickerScale = 4 * std::min(STAGE_SHARE * s->stageWidth() / 802, STAGE_SHARE * s->stageHeight() / 822);
    const double scale = _datePickerScale;
    datePicker_ = platform::Sprite::create();
    grid_ = platform::Sprite::create();
    datePicker_->addChild(grid_);

    monthLabel_ = panelText(monthTitle());
    monthLabel_->setX(50 * scale);
    monthLabel_->setWidth(100 * scale);
    const int labelHeight = utils::TextUtil::calculateHeight(*monthLabel_);
    monthLabel_->setY((HEADER_HEIGHT * scale - labelHeight) / 2);
    monthLabel_->setHeight(labelHeight);
    datePicker_->addChild(monthLabel_);
    previousMonthSprite_ = monthButton(LEFT_ARROW, false);
    datePicker_->addChild(previousMonthSprite_);
    nextMonthSprite_ = monthButton(RIGHT_ARROW, true);
    datePicker_->addChild(nextMonthSprite_);

    // Draws before centring, since the panel's width and height come from what is drawn in it.
    drawCalendar();
    datePicker_->setX((s->stageWidth() - datePicker_->width()) / 2);
    datePicker_->setY((s->stageHeight() - datePicker_->height()) / 2);
    platform::trace(": datePicker: " + platform::formatNumber(datePicker_->width()) + " " +
                    platform::formatNumber(datePicker_->height()));
    // The panel hangs in another layer and would not leave the stage along with the picker, so the
    // picker's own removal has to tear it down. The listener exists only while the panel is open.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &DatePicker::dispose));
    auto layer = Shell::layer(Shell::topMostLayer);
    // Without a topmost layer the panel goes straight onto the stage.
    if (!layer) layer = std::static_pointer_cast<platform::DisplayObjectContainer>(s->shared_from_this());
    layer->addChild(datePicker_);
}

void DatePicker::drawCalendar() {
    if (!isOpen()) return;
    // Comes before takeFocus, because it also drops the focus manager. When set_date reopens the
    // panel, this releases the manager left from the previous opening.
    disposeCalendar();
    takeFocus();
    monthLabel_->setText(monthTitle());
    drawWeekdays();
    drawDays();
}

void DatePicker::takeFocus() {
    focusManager_ = std::make_unique<XFocusManager>(XFocusManager::CLICK_FOCUS, "date-picker");
    // Saves the current focus before the panel takes it; after setCurrentInputFocus the current
    // focus would already be the panel.
    focusManager_->pushCurrentInputFocus();
    focusManager_->addFocusReceiver(datePicker_);
    XFocusManager::setCurrentInputFocus(datePicker_);
    // The picker owns the manager, so a strong pointer held by its listener would form a cycle.
    // The lock also keeps the picker alive while a key is handled.
    std::weak_ptr<DatePicker> weak = std::static_pointer_cast<DatePicker>(shared_from_this());
    focusManager_->addKeyDownListener([weak](int keyCode, XFocusManager::Focus) {
        auto self = weak.lock();
        if (!self) return;
        platform::trace(": keyboardHasndler: " + std::to_string(keyCode));
        self->keyboardHandler(keyCode);
    });
}

void DatePicker::drawWeekdays() {
    const double s = _datePickerScale;
    for (int i = 0; i < 7; ++i) {
        auto letter = panelText(std::string(1, _dateNames[static_cast<std::size_t>(i)][0]));
        const int h = utils::TextUtil::calculateHeight(*letter);
        letter->setX(i * COLUMN_WIDTH * s);
        letter->setY(HEADER_HEIGHT * s + (ROW_HEIGHT * s - h) / 2);
        letter->setWidth(COLUMN_WIDTH * s);
        letter->setHeight(h);
        grid_->addChild(letter);
    }
}

// Fills the grid from the weekday column of the first of the month. Row 0 belongs to the weekday
// letters, so days start in row 1.
void DatePicker::drawDays() {
    const double s = _datePickerScale;
    int column = monthDate_.weekday();
    int row = 1;
    const int days = CivilDateTime::daysInMonth(monthDate_.year(), monthDate_.month());
    for (int d = 1; d <= days; ++d) {
        auto cell = platform::Sprite::create();
        cell->setButtonMode(true);
        // Makes the cell, not the text inside it, the target of mouse events.
        cell->setMouseChildren(false);
        auto text = panelText(std::to_string(d));
        const int h = utils::TextUtil::calculateHeight(*text);
        text->setX(0);
        text->setY((ROW_HEIGHT * s - h) / 2);
        text->setWidth(COLUMN_WIDTH * s);
        text->setHeight(h);
        cell->setX(column * COLUMN_WIDTH * s);
        cell->setY(HEADER_HEIGHT * s + row * ROW_HEIGHT * s);
        cell->addChild(text);
        cell->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onDateClick));
        cell->addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &DatePicker::onDateMouseOver));
        cell->addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &DatePicker::onDateMouseOut));
        // colorDateCell reads the day from this name, and paintCell takes its width from the text
        // child, so both must be in place before the colouring.
        cell->setName(std::to_string(d));
        colorDateCell(cell, true);
        grid_->addChild(cell);
        if (column == 6) {
            ++row;
            column = 0;
        } else {
            ++column;
        }
    }
    highlightSelectedItem();
    // After a full last row, row has already moved on by one. A 30-day month starting in column 5
    // ends in column 6 of row 5, leaving column 0 and row 6, so 5 is passed.
    drawBackground(column == 0 ? row - 1 : row);
}

void DatePicker::drawBackground(int rows) {
    const double s = _datePickerScale;
    const double w = PANEL_WIDTH * s;
    // The extra row is the one with the weekday letters.
    const double h = HEADER_HEIGHT * s + (rows + 1) * ROW_HEIGHT * s;
    auto& g = datePicker_->graphics();
    // Months need different numbers of rows, so the old background must go or a taller one would
    // show below a shorter month.
    g.clear();
    g.beginFill(0xE0E0E0);
    g.drawRect(0, 0, w, HEADER_HEIGHT * s);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, HEADER_HEIGHT * s, w, h - HEADER_HEIGHT * s);
    g.endFill();
    g.lineStyle(1, 0x979797);
    g.drawRect(0, 0, w, h);
    g.lineStyle(1, 0x000000);
    g.moveTo(1, HEADER_HEIGHT * s);
    g.lineTo(w - 1, HEADER_HEIGHT * s);
}

void DatePicker::paintCell(platform::Sprite& cell, std::uint32_t fill, std::optional<std::uint32_t> outline,
                           bool clear) const {
    auto& g = cell.graphics();
    if (clear) g.clear();
    const auto text = cell.numChildren() > 0 ? cell.getChildAt(0) : nullptr;
    // One pixel is left free on each side, which puts a gap of two between neighbouring cells.
    const double w = (text ? text->width() : COLUMN_WIDTH * _datePickerScale) - 2;
    const double h = ROW_HEIGHT * _datePickerScale - 2;
    g.beginFill(fill);
    g.drawRect(1, 1, w, h);
    g.endFill();
    if (outline) {
        g.lineStyle(1, *outline);
        g.drawRect(1, 1, w, h);
        // Switches the line off again; a line style persists and would otherwise outline later
        // shapes in this cell.
        g.lineStyle();
    }
}

// Gives a cell its resting look; the chosen day takes precedence over today. With record set, the
// cell is also remembered as the keyboard selection, which is why the mouse handler passes false.
void DatePicker::colorDateCell(const std::shared_ptr<platform::Sprite>& cell, bool record) {
    const int day = platform::parseInt(cell->name()).value_or(0);
    cell->graphics().clear();
    const bool shownMonth = monthDate_.year() == datePickerDate_.year() && monthDate_.month() == datePickerDate_.month();
    const CivilDateTime today = CivilDateTime::now();
    const bool todayMonth = monthDate_.year() == today.year() && monthDate_.month() == today.month();
    if (shownMonth && day == datePickerDate_.day()) {
        paintCell(*cell, LOOK_CHOSEN, LOOK_OUTLINE, false);
        if (record) currentItemSprite_ = selectedItemSprite_ = cell;
    } else if (todayMonth && day == today.day()) {
        paintCell(*cell, LOOK_TODAY, LOOK_OUTLINE, false);
        if (record) nowItemSprite_ = selectedItemSprite_ = cell;
    } else {
        paintCell(*cell, LOOK_PLAIN, std::nullopt, false);
    }
}

void DatePicker::highlightSelectedItem() {
    if (!selectedItemSprite_) return;
    selectedItemSprite_->graphics().clear();
    // Replaces the chosen or today fill on the selected cell, so this must run after
    // colorDateCell.
    paintCell(*selectedItemSprite_, LOOK_SELECTED, LOOK_OUTLINE, false);
}

std::shared_ptr<platform::Sprite> DatePicker::cellOf(const platform::MouseEvent& event) const {
    // currentTarget is the object the listener was added to, here the day cell. Anything that is
    // not a sprite gives null, and the handlers then do nothing.
    auto* target = dynamic_cast<platform::Sprite*>(event.currentTarget());
    return target ? std::static_pointer_cast<platform::Sprite>(target->shared_from_this()) : nullptr;
}

void DatePicker::onDateMouseOver(platform::MouseEvent& event) {
    if (!isOpen()) return;
    if (auto cell = cellOf(event)) paintCell(*cell, LOOK_HOVER, LOOK_OUTLINE, true);
}

void DatePicker::onDateMouseOut(platform::MouseEvent& event) {
    if (!isOpen()) return;
    if (auto cell = cellOf(event)) colorDateCell(cell, false);
    // The cell just left may be the selected one, whose highlight colorDateCell has painted over.
    highlightSelectedItem();
}

void DatePicker::onPreviousMonthClick() { showMonth(-1); }
void DatePicker::onNextMonthClick() { showMonth(1); }

void DatePicker::showMonth(int offset) {
    if (!isOpen()) return;
    // Relies on CivilDateTime to carry months outside 0 to 11: one step back from January 2024
    // asks for (2024, -1, 1), meaning December 2023. Day 1 exists in every month, so paging never
    // overflows the day.
    monthDate_ = CivilDateTime(monthDate_.year(), monthDate_.month() + offset, 1);
    drawCalendar();
}

void DatePicker::onDateClick(platform::MouseEvent& event) {
    if (auto cell = cellOf(event)) onDateClickInternal(cell);
}

// Shared commit step for the mouse and Enter. The day comes from the cell's text, the month and
// year from the month on display. CHANGE goes out while the panel is still open, with the date and
// the field already updated.
void DatePicker::onDateClickInternal(const std::shared_ptr<platform::Sprite>& cell) {
    if (!isOpen() || cell->numChildren() == 0) return;
    auto text = std::dynamic_pointer_cast<platform::TextField>(cell->getChildAt(0));
    const int day = text ? platform::parseInt(text->text()).value_or(0) : 0;
    datePickerDate_ = CivilDateTime(monthDate_.year(), monthDate_.month(), day);
    dateTextField_->setText(datePickerDate_.format(_dateFormat));
    dispatchEvent(platform::Event(platform::Event::CHANGE));
    onCloseDatePicker();
    // Called directly because disposeCalendar, which also drops the manager, does nothing once the
    // panel is closed.
    removeFocusManager();
}

void DatePicker::keyboardHandler(int keyCode) {
    using constants::KeyboardCodes;
    if (!selectedItemSprite_) return;
    if (keyCode == KeyboardCodes::KEYBOARD_RETURN) {
        onDateClickInternal(selectedItemSprite_);
        return;
    }
    if (keyCode == KeyboardCodes::KEYBOARD_ESCAPE) {
        // Must precede closing, since it returns at once when the panel is not open.
        disposeCalendar();
        onCloseDatePicker();
        removeFocusManager();
        return;
    }
    int dx = 0, dy = 0;
    if (keyCode == KeyboardCodes::KEYBOARD_LEFT_KEY) dx = -1;
    else if (keyCode == KeyboardCodes::KEYBOARD_TOP_KEY) dy = -1;
    else if (keyCode == KeyboardCodes::KEYBOARD_RIGHT_KEY) dx = 1;
    else if (keyCode == KeyboardCodes::KEYBOARD_DOWN_KEY) dy = 1;
    if (!isOpen()) return;
    platform::trace(": items: " + grid_->name() + " " + std::to_string(grid_->numChildren()));
    const auto& selected = selectedItemSprite_;
    auto textOf = [](const platform::Sprite& cell) {
        auto field = cell.numChildren() > 0 ? std::dynamic_pointer_cast<platform::TextField>(cell.getChildAt(0)) : nullptr;
        return field ? field->text() : std::string();
    };
    int bestIndex = -1;
    double bestDistance = NO_BEST;
    // Looks for the nearest cell in the same row or column on the side of the arrow. With the
    // selection at x = 100 and Left pressed, a cell at x = 50 gives -50 * -1 = 50 and qualifies.
    // Exact comparison of positions works because cells in one row or column get theirs from the
    // same expression.
    for (int i = FIRST_DAY_CELL; i < grid_->numChildren(); ++i) {
        auto cell = std::static_pointer_cast<platform::Sprite>(grid_->getChildAt(i));
        platform::trace(": item: " + textOf(*cell) + " " + textOf(*selected));
        if (cell == selected) continue;
        double distance = NO_BEST;
        if (dx != 0 && cell->y() == selected->y() && (cell->x() - selected->x()) * dx > 0)
            distance = std::abs(cell->x() - selected->x());
        else if (dy != 0 && cell->x() == selected->x() && (cell->y() - selected->y()) * dy > 0)
            distance = std::abs(cell->y() - selected->y());
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = i;
        }
    }
    platform::trace(": selectedIndex: " + std::to_string(bestIndex));
    // No cell lies that way, or the key was not an arrow: the selection stays, without wrapping to
    // another row or month.
    if (bestIndex < 0) return;
    // Restores the old cell's resting look before the selection moves. With record set it may
    // assign selectedItemSprite_ itself, so the new cell has to be stored afterwards.
    colorDateCell(selectedItemSprite_, true);
    selectedItemSprite_ = std::static_pointer_cast<platform::Sprite>(grid_->getChildAt(bestIndex));
    highlightSelectedItem();
}

void DatePicker::onCloseDatePicker() {
    if (!isOpen()) return;
    // Taken off with the panel, so that a closed picker leaving the stage does not run dispose.
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &DatePicker::dispose));
    if (auto* parent = datePicker_->parent()) parent->removeChild(datePicker_.get());
    datePicker_ = nullptr;
    Shell::noAsyncMask();
}

// Empties the grid, weekday letters included, and releases the focus manager, but leaves the panel
// standing so that drawCalendar can fill it again.
void DatePicker::disposeCalendar() {
    if (!isOpen()) return;
    for (int i = FIRST_DAY_CELL; i < grid_->numChildren(); ++i) {
        auto cell = grid_->getChildAt(i);
        // Removal depends on a listener built again from the same object and method comparing
        // equal to the one added in drawDays.
        cell->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onDateClick));
        cell->removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &DatePicker::onDateMouseOver));
        cell->removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &DatePicker::onDateMouseOut));
    }
    grid_->removeChildren();
    removeFocusManager();
}

void DatePicker::removeFocusManager() {
    // Makes repeated calls harmless; Escape reaches this twice, first through disposeCalendar.
    if (!focusManager_) return;
    focusManager_->cleanup();
    focusManager_.reset();
}

void DatePicker::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &DatePicker::dispose));
    // Takes away the opening click that init added, so a click on the picker no longer opens the
    // panel afterwards.
    container_->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &DatePicker::onOpenDatePicker));
    if (previousMonthSprite_)
        previousMonthSprite_->removeEventListener(platform::MouseEvent::CLICK,
                                                  platform::listener(this, &DatePicker::onPreviousMonthClick));
    if (nextMonthSprite_)
        nextMonthSprite_->removeEventListener(platform::MouseEvent::CLICK,
                                              platform::listener(this, &DatePicker::onNextMonthClick));
    // The grid goes first, because closing the panel turns this call into a no-op.
    disposeCalendar();
    onCloseDatePicker();
}

// ---- Compact layout ----

std::shared_ptr<DatePickerCompact> DatePickerCompact::create(const std::optional<std::string>& date,
                                                             const std::optional<platform::TextFormat>& format,
                                                             double width, double height,
                                                             std::optional<std::uint32_t> backgroundColor) {
    std::shared_ptr<DatePickerCompact> picker(new DatePickerCompact());
    // Runs on the finished object, so the calls init makes to layout methods reach the compact
    // versions; from a base constructor they would not.
    picker->init(date, format, width, height, backgroundColor);
    return picker;
}

void DatePickerCompact::positionDateTextField(double height) {
    dateTextField()->setX(0);
    dateTextField()->setY((height - textHeight()) / 2);
}

std::shared_ptr<platform::DisplayObject> DatePickerCompact::createBG(double width, double height) {
    auto bg = DatePicker::createBG(width, height);
    // Only x changes, in step with the text starting at 0; y keeps the 2 set by the base.
    bg->setX(-2);
    return bg;
}

void DatePickerCompact::calculateDatePickerImageSize() {
    // Applied before init measures the icon, so a 20 wide image counts as 15 in the layout.
    datePickerImage()->setScaleX(0.75);
    datePickerImage()->setScaleY(0.75);
}

void DatePickerCompact::positionDatePickerImage(double width, double height) {
    // Leaves 5 free at the right edge: with a width of 100 and a scaled icon of 15, x is 80.
    datePickerImage()->setX(width - imageWidth() - 5);
    datePickerImage()->setY((height - imageHeight()) / 2);
}

} // namespace common::ui

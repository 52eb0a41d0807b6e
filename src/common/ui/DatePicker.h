#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Box.h"
#include "platform/Bitmap.h"
#include "platform/CivilDateTime.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MouseEvent;
}

namespace common::ui {

// The one-line date field of the forms (shown as 05/Mar/2021) with a calendar button. A click on it opens a
// month calendar centred on the window in the top-most layer, over the wait mask; a day chosen by click or Enter
// closes it, as do Escape and a second click on the field. Sends "change" for every date written (also an
// unreadable one, which becomes 1 January 1970) and for every day chosen. Dates carry no time zone.
class DatePicker : public Box {
    PLATFORM_CLASS(DatePicker)

    static constexpr const char* _dateFormat = "%d/%b/%Y";
    static constexpr const char* sqlFormat = "%F %T";
    static constexpr std::array<const char*, 12> _monthNames{"January", "February", "March",     "April",
                                                            "May",     "June",     "July",      "August",
                                                            "September", "October", "November", "December"};
    static constexpr std::array<const char*, 12> _monthNamesShortLowerCase{"jan", "feb", "mar", "apr", "may", "jun",
                                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    static constexpr std::array<const char*, 7> _dateNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};
    static constexpr double PANEL_WIDTH = 200;
    static constexpr double HEADER_HEIGHT = 30;
    static constexpr double ROW_HEIGHT = 25;
    static constexpr double COLUMN_WIDTH = PANEL_WIDTH / 7;
    // The largest month fills at most this share of the stage.
    static constexpr double STAGE_SHARE = 0.9;
    // Recomputed at every opening.
    static inline double _datePickerScale = 4;

    // Without a text the date is now; without a format, the plain form-label format.
    static std::shared_ptr<DatePicker> create(const std::optional<std::string>& date,
                                              const std::optional<platform::TextFormat>& format, double width,
                                              double height = 35,
                                              std::optional<std::uint32_t> backgroundColor = std::nullopt);

    std::string get_date() const { return dateTextField_->text(); }
    // Reads ISO texts of 10 or 19 characters and day/month/year texts; sends "change" unless the text is none.
    std::string set_date(const std::optional<std::string>& text);
    std::string get_sqlDate() const { return datePickerDate_.format(sqlFormat); }
    const platform::CivilDateTime& chosenDate() const { return datePickerDate_; }

    bool isOpen() const { return datePicker_ != nullptr; }
    // The open calendar: the day grid (weekday letters, then one cell per day), the month label, the two arrows.
    const std::shared_ptr<platform::Sprite>& panel() const { return datePicker_; }
    const std::shared_ptr<platform::Sprite>& grid() const { return grid_; }
    const std::shared_ptr<platform::TextField>& monthLabel() const { return monthLabel_; }
    const std::shared_ptr<platform::Sprite>& previousMonthButton() const { return previousMonthSprite_; }
    const std::shared_ptr<platform::Sprite>& nextMonthButton() const { return nextMonthSprite_; }
    const std::shared_ptr<platform::Sprite>& selectedCell() const { return selectedItemSprite_; }
    const std::shared_ptr<platform::TextField>& dateTextField() const { return dateTextField_; }
    const std::shared_ptr<platform::Bitmap>& datePickerImage() const { return datePickerImage_; }
    bool hasFocusManager() const { return focusManager_ != nullptr; }

    void onOpenDatePicker();
    void onCloseDatePicker();
    void keyboardHandler(int keyCode);

protected:
    DatePicker() = default;
    void init(const std::optional<std::string>& date, const std::optional<platform::TextFormat>& format,
              double width, double height, std::optional<std::uint32_t> backgroundColor);

    virtual void positionDateTextField(double height);
    virtual std::shared_ptr<platform::DisplayObject> createBG(double width, double height);
    virtual void calculateDatePickerImageSize() {}
    virtual void positionDatePickerImage(double width, double height);
    double imageWidth() const;
    double imageHeight() const;
    int textHeight() const;

private:
    void createDateTextField(const platform::TextFormat& format, double width);
    platform::TextFormat panelFormat() const;
    std::shared_ptr<platform::TextField> panelText(const std::string& text) const;
    std::shared_ptr<platform::Sprite> monthButton(const char* image, bool next);
    void drawCalendar();
    void takeFocus();
    void drawWeekdays();
    void drawDays();
    void drawBackground(int rows);
    void colorDateCell(const std::shared_ptr<platform::Sprite>& cell, bool record = true);
    void highlightSelectedItem();
    void paintCell(platform::Sprite& cell, std::uint32_t fill, std::optional<std::uint32_t> outline, bool clear) const;
    void disposeCalendar();
    void removeFocusManager();
    void dispose();
    void onPreviousMonthClick();
    void onNextMonthClick();
    void showMonth(int offset);
    void onDateClick(platform::MouseEvent& event);
    void onDateClickInternal(const std::shared_ptr<platform::Sprite>& cell);
    void onDateMouseOver(platform::MouseEvent& event);
    void onDateMouseOut(platform::MouseEvent& event);
    std::shared_ptr<platform::Sprite> cellOf(const platform::MouseEvent& event) const;
    std::string monthTitle() const;

    std::shared_ptr<platform::TextField> dateTextField_;
    std::shared_ptr<platform::Sprite> datePicker_;
    std::shared_ptr<platform::Bitmap> datePickerImage_;
    platform::CivilDateTime datePickerDate_;
    platform::CivilDateTime monthDate_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::Sprite> grid_;
    std::shared_ptr<platform::TextField> monthLabel_;
    std::shared_ptr<platform::Sprite> previousMonthSprite_;
    std::shared_ptr<platform::Sprite> nextMonthSprite_;
    std::shared_ptr<platform::Sprite> selectedItemSprite_;
    std::shared_ptr<platform::Sprite> currentItemSprite_;
    std::shared_ptr<platform::Sprite> nowItemSprite_;
    std::unique_ptr<keyboard::XFocusManager> focusManager_;
};

// The same field laid out tighter for compact forms: no text inset, the button at three quarters of its size.
class DatePickerCompact : public DatePicker {
    PLATFORM_CLASS(DatePickerCompact)

    static std::shared_ptr<DatePickerCompact> create(const std::optional<std::string>& date,
                                                     const std::optional<platform::TextFormat>& format, double width,
                                                     double height = 35,
                                                     std::optional<std::uint32_t> backgroundColor = std::nullopt);

protected:
    DatePickerCompact() = default;
    void positionDateTextField(double height) override;
    std::shared_ptr<platform::DisplayObject> createBG(double width, double height) override;
    void calculateDatePickerImageSize() override;
    void positionDatePickerImage(double width, double height) override;
};

} // namespace common::ui

/*
 * Checks a date field and its pop-up calendar: the texts it accepts, the calendar's size and
 * layout, choosing days by mouse and keyboard, and the release of everything when the field leaves
 * the stage. The fixture fixes the time zone and the current time, and hooks the shell so that the
 * calendar lands in topMost and the mask becomes a flag. The field opens on a click, and a second
 * click, a chosen day, Enter, Escape or removal closes it. CHANGE events are counted in changes,
 * which tests reset before the step they measure. The last test covers the compact variant and the
 * form controls that wrap the field.
 */
#include "UiStage.h"

#include "common/ui/DatePicker.h"
#include "common/ui/Shell.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "platform/CivilDateTime.h"
#include "platform/Stage.h"
#include "support/ScopedHook.h"

#include <SDL_keycode.h>

#include <cstdlib>
#include <ctime>

using common::ui::DatePicker;
using common::ui::DatePickerCompact;
using common::ui::Shell;
using common::ui::components::form::DatePickerFormControl;
using common::ui::components::form::DatePickerFormControlCompact;
using platform::CivilDateTime;

namespace {

// A 200 × 35 field at (10, 10); "today" is Thursday 20 August 2015, 10:11:12, in a zone whose clocks jump at
// midnight; the calendar goes into a top-most layer and the wait mask is a flag.
struct DatePickerTest : uitest::UiStage {
    std::shared_ptr<platform::Sprite> topMost;
    bool maskShown = false;
    int changes = 0;
    std::shared_ptr<DatePicker> picker;
    std::vector<testsupport::ScopedHook> hooks; // last: they go first

    DatePickerTest() {
        // tzset() makes the C library read the new TZ value, so both calls come before the first
        // picker is created.
        setenv("TZ", "America/Sao_Paulo", 1);
        tzset();
        hooks.push_back(testsupport::ScopedHook::viaSetter(
            &CivilDateTime::setNowSource, [] { return CivilDateTime(2015, 7, 20, 10, 11, 12); }));
        topMost = show(platform::Sprite::create());
        hooks.emplace_back(Shell::topMostLayer, [this] { return topMost; });
        // The flag is set only by a request for a mask with neither spinner nor text, so any other
        // kind of mask would fail the checks.
        hooks.emplace_back(Shell::showAsyncMask, [this](bool spinner, const std::optional<std::string>& text) {
            maskShown = !spinner && !text;
        });
        hooks.emplace_back(Shell::hideAsyncMask, [this] { maskShown = false; });
        picker = DatePicker::create(std::string("2015-08-10"), std::nullopt, 200);
        show(picker, 10, 10);
        picker->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
    }
    ~DatePickerTest() override {
        // Clearing by hand takes the hooks away while topMost and maskShown, which their lambdas
        // use, still exist. The zone is then given back to the process for later tests.
        hooks.clear();
        unsetenv("TZ");
        tzset();
    }
    // The field starts at (10, 10), so this hits the point (40, 17) inside its 200 × 35 area.
    void open() { input.click(50, 27); }
    std::shared_ptr<platform::Sprite> cell(int day) const {
        // The first seven children of the grid are the weekday letters, so day 1 is child 7 and
        // day d is child 6 + d. The day must exist in the month shown.
        return std::static_pointer_cast<platform::Sprite>(picker->grid()->getChildAt(6 + day));
    }
    void clickOn(const platform::DisplayObject& object) {
        // The middle is taken in the object's own coordinates and then converted, so it holds at
        // any calendar scale.
        const auto p = object.localToGlobal({object.width() / 2, object.height() / 2});
        input.click(p.x, p.y);
    }
    std::string selectedDay() const { return picker->selectedCell() ? picker->selectedCell()->name() : "none"; }
};

TEST_F(DatePickerTest, DateTextsThroughBothPaths) {
    struct Case {
        const char* text;
        const char* shown;
        const char* sql;
        bool traced;
    };
    // Out-of-range parts roll over: 31 February 2021 is three days past the 28th and becomes 3
    // March, and month 13 with day 0 is the day before 1 January 2022. Slashed dates put the day
    // first, so 08/09 is 8 September. A time is kept after a space but dropped after "T". A
    // refused text leaves one trace and falls back to 1970-01-01.
    const std::vector<Case> cases = {
        {"2021-03-05", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"2021-03-05 14:30:00", "05/Mar/2021", "2021-03-05 14:30:00", false},
        {"2021-03-05T10:00:00", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"5/mar/21", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"05/MAR/2021", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"5/3/2021", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"31/Feb/2021", "03/Mar/2021", "2021-03-03 00:00:00", false},
        {"2021-0x1-5", "05/Jan/2021", "2021-01-05 00:00:00", false},
        {"+5/03/2021", "05/Mar/2021", "2021-03-05 00:00:00", false},
        {"2021-13-00", "31/Dec/2021", "2021-12-31 00:00:00", false},
        {"08/09/2021", "08/Sep/2021", "2021-09-08 00:00:00", false},
        {"2018-11-04", "04/Nov/2018", "2018-11-04 00:00:00", false}, // clocks went forward at this midnight
        {"5/March/2021", "01/Jan/1970", "1970-01-01 00:00:00", true},
        {"2021-3-5", "01/Jan/1970", "1970-01-01 00:00:00", true},
        {"", "01/Jan/1970", "1970-01-01 00:00:00", true},
        {"10:30 2021-03-05", "01/Jan/1970", "1970-01-01 00:00:00", true},
        {"5/3", "01/Jan/1970", "1970-01-01 00:00:00", true},
    };
    for (const auto& c : cases) {
        changes = 0;
        traces.clear();
        EXPECT_EQ(picker->set_date(std::string(c.text)), c.shown) << c.text;
        EXPECT_EQ(picker->get_sqlDate(), c.sql) << c.text;
        // A refused text counts as a change as well, because the date moves to the fallback day.
        EXPECT_EQ(changes, 1) << c.text;
        EXPECT_EQ(traces.size(), c.traced ? 1u : 0u) << c.text;
        if (c.traced && !traces.empty()) {
            EXPECT_NE(traces[0].find(std::string("DatePicker::set_date: error parsing: ") + c.text +
                                     ", setting date to 1970-01-01"),
                      std::string::npos);
        }
        // What the field shows is accepted again as the same day.
        const std::string shown = picker->get_date();
        // Setting the day already shown still dispatches CHANGE, so the count goes from 1 to 2.
        picker->set_date(shown);
        EXPECT_EQ(picker->get_date(), shown);
        EXPECT_EQ(changes, 2) << c.text;
    }
    // An empty optional is ignored: the date stays and no event follows.
    picker->set_date(std::nullopt);
    EXPECT_EQ(changes, 2);
    auto fresh = DatePicker::create(std::nullopt, std::nullopt, 200);
    // Without a date the picker takes the current time, including the hour. A date text with no
    // time gives midnight instead.
    EXPECT_EQ(fresh->get_date(), "20/Aug/2015");
    EXPECT_EQ(fresh->get_sqlDate(), "2015-08-20 10:11:12");
}

TEST_F(DatePickerTest, CalendarScalesToTheStageAndHasTheMonthsWeekRows) {
    struct Case {
        int w, h;
        const char* date;
        int rows;
    };
    // The row count depends on the weekday of the 1st, with weeks starting on Sunday. February
    // 2015 starts on a Sunday and fills 28 / 7 = 4 rows. January starts on a Thursday, 4 + 31 = 35
    // cells, so 5 rows. August starts on a Saturday, 6 + 31 = 37 cells, so 6 rows.
    for (const Case& c : {Case{802, 822, "2015-02-10", 4}, Case{802, 822, "2015-01-10", 5},
                          Case{1600, 900, "2015-08-10", 6}, Case{400, 300, "2015-08-10", 6}}) {
        input.resize(c.w, c.h);
        picker->set_date(std::string(c.date));
        open();
        ASSERT_TRUE(picker->isOpen());
        // The tighter side sets the scale. At 802 × 822 both ratios are 0.9 and s is 3.6; at 1600
        // × 900 the height wins with about 0.985, so s is about 3.94.
        const double s = 4 * std::min(0.9 * c.w / 802, 0.9 * c.h / 822);
        EXPECT_DOUBLE_EQ(DatePicker::_datePickerScale, s);
        EXPECT_NEAR(picker->panel()->width(), 200 * s, 2.5); // the outline adds its stroke
        // The height is 30 for the top part and 25 for each row, the weekday letters included. Six
        // weeks make 30 + 7 × 25 = 205 units, or 738 at a scale of 3.6.
        EXPECT_NEAR(picker->panel()->height(), (30 + (c.rows + 1) * 25) * s, 2.5) << c.date;
        EXPECT_NEAR(picker->panel()->x(), (c.w - picker->panel()->width()) / 2, 1e-6);
        EXPECT_EQ(picker->panel()->parent(), topMost.get());
        EXPECT_TRUE(maskShown);
        // date + 5 points at the month digits and atoi stops at the next dash. "2015-02-10" gives
        // 2, and 2 - 1 is the zero-based month, so the grid has 7 + 28 = 35 children.
        EXPECT_EQ(picker->grid()->numChildren(), 7 + CivilDateTime::daysInMonth(2015, std::atoi(c.date + 5) - 1));
        open(); // a second click on the field closes it
        EXPECT_FALSE(picker->isOpen());
        EXPECT_FALSE(maskShown);
    }
    input.resize(802, 822);
    picker->set_date(std::string("2015-02-10"));
    open();
    EXPECT_DOUBLE_EQ(cell(1)->x(), 0); // 1 February 2015 was a Sunday
    EXPECT_EQ(picker->panel()->getChildAt(1), picker->monthLabel());
    EXPECT_EQ(picker->monthLabel()->text(), "February 2015");
    EXPECT_EQ(picker->monthLabel()->defaultTextFormat().size, 36);
}

TEST_F(DatePickerTest, ArrowsMoveWithinARowOrColumnAndStopAtItsEnds) {
    picker->set_date(std::string("2021-05-01")); // a Saturday: May 2021 has six week rows
    open();
    struct Step {
        SDL_Keycode key;
        const char* from;
        const char* to;
    };
    // Each step starts where the previous one ended. Day 1 is alone in the first row, so left and
    // right do nothing there. Down moves by 7 and stops at 29, because 36 does not exist.
    const std::vector<Step> steps = {
        {SDLK_RIGHT, "1", "1"}, {SDLK_LEFT, "1", "1"},   {SDLK_UP, "1", "1"},     {SDLK_DOWN, "1", "8"},
        {SDLK_DOWN, "8", "15"}, {SDLK_DOWN, "15", "22"}, {SDLK_DOWN, "22", "29"}, {SDLK_DOWN, "29", "29"},
        {SDLK_LEFT, "29", "28"}, {SDLK_RIGHT, "28", "29"}, {SDLK_RIGHT, "29", "29"}, {SDLK_UP, "29", "22"},
    };
    for (const auto& s : steps) {
        // Fatal, since after a wrong position the remaining steps would say nothing useful.
        ASSERT_EQ(selectedDay(), s.from);
        input.keyDown(s.key);
        EXPECT_EQ(selectedDay(), s.to) << s.from << " key " << s.key;
    }
    changes = 0;
    input.keyDown(SDLK_RETURN);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->get_date(), "22/May/2021");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(picker->hasFocusManager());
}

TEST_F(DatePickerTest, TodayLaterInTheMonthIsSelectedAndEscapeChoosesNothing) {
    open(); // chosen 10 August, today 20 August: the later one ends up selected
    EXPECT_EQ(selectedDay(), "20");
    changes = 0;
    input.keyDown(SDLK_ESCAPE);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->get_date(), "10/Aug/2015");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(maskShown);
    EXPECT_FALSE(picker->hasFocusManager());

    // Pixel look: chosen date, today (selected) and a plain day.
    open();
    const auto image = frame("date_calendar");
    auto probe = [&](int day) {
        // Samples a point 4 units in from the cell's corner, measured in the cell's own scaled
        // coordinates.
        const auto p = cell(day)->localToGlobal({4, 4});
        return rgb(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(probe(10), 0xA7C6EEu);
    EXPECT_EQ(probe(20), 0xCEDBEFu);
    EXPECT_EQ(probe(11), 0xFFFFFFu);
}

TEST_F(DatePickerTest, ClicksChooseADayBrowseAcrossYearsAndIgnoreTheRest) {
    picker->set_date(std::string("2015-12-10"));
    open();
    clickOn(*picker->monthLabel());
    // Clicks on the month label and on a weekday letter must neither choose a day nor close the
    // calendar.
    clickOn(*picker->grid()->getChildAt(0)); // a weekday letter
    EXPECT_TRUE(picker->isOpen());
    clickOn(*picker->nextMonthButton());
    EXPECT_EQ(picker->monthLabel()->text(), "January 2016");
    clickOn(*picker->previousMonthButton());
    clickOn(*picker->previousMonthButton());
    EXPECT_EQ(picker->monthLabel()->text(), "November 2015");
    changes = 0;
    // cell() looks into the grid anew, so this is 3 November of the month browsed to and not a day
    // of December, which was open first.
    clickOn(*cell(3));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->get_date(), "03/Nov/2015");
    EXPECT_EQ(changes, 1);
    // The next opening shows the browsed month, and a resize while open moves nothing.
    open();
    // The scale is a static member shared by all pickers. It is read before the resize to show
    // that it stays as it was when the calendar opened.
    const double x = picker->panel()->x(), s = DatePicker::_datePickerScale;
    input.resize(900, 700);
    EXPECT_DOUBLE_EQ(picker->panel()->x(), x);
    EXPECT_DOUBLE_EQ(DatePicker::_datePickerScale, s);
}

TEST_F(DatePickerTest, LeavingTheStageWithTheCalendarOpenReleasesIt) {
    open();
    ASSERT_TRUE(picker->isOpen());
    stage.removeChild(picker);
    // Removing the field alone must close the calendar, which lives in another layer, lift the
    // mask and drop the focus manager. Otherwise the calendar would stay behind without its owner.
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(topMost->numChildren(), 0);
    EXPECT_FALSE(maskShown);
    EXPECT_FALSE(picker->hasFocusManager());
    show(picker, 10, 10);
    open(); // released: the field no longer opens
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(DatePickerTest, CompactLayoutAndTheFormWrappers) {
    auto compact = DatePickerCompact::create(std::string("2021-03-05"), std::nullopt, 150);
    const auto& image = compact->datePickerImage();
    EXPECT_DOUBLE_EQ(image->scaleX(), 0.75);
    // The icon is right-aligned and its right edge ends 5 before the field's width, at 145.
    EXPECT_DOUBLE_EQ(image->x(), 150 - image->width() - 5);
    EXPECT_DOUBLE_EQ(compact->dateTextField()->x(), 0);

    auto control = DatePickerFormControl::create(200, 20);
    // The box is 1.25 higher than the height passed in: 20 gives 21.25. value_or(0) makes an unset
    // height fail the comparison.
    EXPECT_DOUBLE_EQ(control->datePicker()->boxHeight.value_or(0), 21.25);
    EXPECT_DOUBLE_EQ(DatePickerFormControl::create(200)->datePicker()->boxHeight.value_or(0), 36.25);
    EXPECT_EQ(control->get_value(), "20/Aug/2015");
    int relayed = 0;
    control->addEventListener(platform::Event::CHANGE, [&] { ++relayed; });
    EXPECT_EQ(control->set_value("5/3/2021"), "05/Mar/2021");
    EXPECT_EQ(control->set_value("05/Mar/2021"), "05/Mar/2021");
    EXPECT_EQ(control->set_value(nullptr), "05/Mar/2021");
    // The first two calls each relay one CHANGE although the second sets the same day. null keeps
    // the date and relays nothing.
    EXPECT_EQ(relayed, 2);
    // The control has to be on the stage first, because it is the removal that releases it.
    show(control);
    stage.removeChild(control); // released: no more relays
    control->set_value("2021-01-01");
    EXPECT_EQ(relayed, 2);

    auto small = std::dynamic_pointer_cast<DatePickerFormControlCompact>(
        DatePickerFormControlCompact::fromArgs({150.0, {}, std::string("2021-03-05")}));
    ASSERT_TRUE(small);
    const auto format = small->datePicker()->dateTextField()->defaultTextFormat();
    EXPECT_EQ(format.size, 12);
    EXPECT_EQ(format.color, 0x545354u);
    EXPECT_EQ(format.letterSpacing, 0.5);
    EXPECT_EQ(small->get_value(), "05/Mar/2021");
}

} // namespace

/*
 * Lays out the form controls on one sheet, each put into a chosen state, and renders it to an
 * image. One test compares that image with a stored golden, while the other only writes images for
 * viewing and is skipped by default. The clock is fixed and the overlay layers are redirected to
 * sprites of the fixture, so neither the current date nor a real shell affects the result.
 */
#include "UiStage.h"

#include "Translations.h"
#include "common/ui/ColorPicker.h"
#include "common/ui/DatePicker.h"
#include "common/ui/Shell.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/TimeInputControl.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "common/ui/components/form/TextArea.h"
#include "common/ui/components/pdf/CoachDetails.h"
#include "common/ui/FormGroup.h"
#include "platform/CivilDateTime.h"
#include "platform/Stage.h"
#include "support/ImageMatch.h"
#include "utils/ProfileIcon.h"
#include "support/ScopedHook.h"

using namespace common::ui;
using namespace common::ui::components;
using namespace common::ui::components::form;

namespace {

// One sheet of the form controls in their states, for a look and for the golden image.
struct FormsSheetTest : uitest::UiStage {
    std::shared_ptr<platform::Sprite> sheet = show(platform::Sprite::create());
    std::shared_ptr<platform::Sprite> overlay = show(platform::Sprite::create());
    std::shared_ptr<platform::Sprite> topMost = show(platform::Sprite::create());
    // Fixes the current time at 9 February 2021, 9:30, so anything drawn from today's date is the
    // same on every run.
    const testsupport::ScopedHook today = testsupport::ScopedHook::viaSetter(
        &platform::CivilDateTime::setNowSource, [] { return platform::CivilDateTime(2021, 2, 9, 9, 30); });
    // These hooks read the members through this when called. Being declared after the layers, they
    // are destroyed before them.
    const testsupport::ScopedHook overlayLayer{Shell::contentAlignedOverlay, [this] { return overlay; }};
    const testsupport::ScopedHook topMostLayer{Shell::topMostLayer, [this] { return topMost; }};

    // Returns the object it placed, so callers can create, place and configure in one expression.
    // It adds to whatever sheet currently is, which lets a test swap in a fresh one.
    template <class T> std::shared_ptr<T> put(std::shared_ptr<T> o, double x, double y) {
        o->setX(x);
        o->setY(y);
        sheet->addChild(o);
        return o;
    }
    void build(double width) {
        // Three equal columns: at 1080 each is 360 and the fields are 340 wide; at 800 a column is
        // about 267 and the fields about 247.
        const double column = width / 3;
        auto plain = put(FormGroup::create("name", std::string("Name"), std::string("First and last name"), column - 20), 10, 10);
        auto focused = put(RoundedTextInput::create(column - 20, 35), 10, 75);
        focused->set_value("Focused text");
        focused->set_cancelable(true);
        auto wrong = put(RoundedTextInput::create(column - 20, 35), 10, 120);
        wrong->set_value("not-an-address");
        wrong->set_wrong(true);
        auto password = put(RoundedTextInput::create(column - 20, 35), 10, 165);
        password->set_value("secret");
        password->set_password(true);
        put(RoundedTextInput::create(column - 20, 35, "left", std::string("profile:eye.svg")), 10, 210)
            ->set_placeholder("Search");
        auto area = put(TextArea::create(column - 20, 100), 10, 255);
        std::string notes;
        // Twelve numbered lines go into an area 100 high, so the picture shows which part of the
        // text is visible after scrolling.
        for (int i = 0; i < 12; ++i) notes += "Warm-up drill line " + std::to_string(i + 1) + "\n";
        area->set_value(notes);
        area->scrollContainer()->update();
        area->scrollContainer()->set_scrollY(-60);
        // The chosen date differs from the fixed today, so the two cannot be confused in the
        // image.
        put(DatePickerFormControl::create(column - 20, 35, std::string("2021-03-05")), 10, 370);
        put(DatePickerFormControlCompact::create(150, 20, std::string("2021-03-05")), 10, 415);
        put(TimeInputControl::create(), 180, 415);
        put(HtmlView::create("<h2>Terms</h2><p>Read <b>these</b> terms.</p><ol><li><p>First</p></li>"
                             "<li><p>Second</p><ul><li><p>Nested</p></li></ul></li></ol><hr/>",
                             column - 20),
            column, 10);
        const auto photo = std::make_shared<platform::BitmapData>(64, 48, true, 0xFF2E7D32);
        // The square is centred in the 64 × 48 photo, with 16 left over at each side and 8 above
        // and below, so a crop that is off centre shows as uneven margins.
        photo->fillRect({16, 8, 32, 32}, 0xFFFFC107);
        put(components::pdf::CoachDetails::create(utils::ProfileIcon::cropProfileIcon(*photo),
                                                  nlohmann::ordered_json{{"name", "Alex Keeper"},
                                                                         {"club", "Riverside FC"},
                                                                         {"role", "Head coach"},
                                                                         {"qualification", "UEFA B"}},
                                                  32),
            column, 330);
        auto dot = put(ColorPicker::create(0xFF0000), width - 390, 230);
        dot->onOpenColorPicker();
        app->advance(150); // the panel takes the keyboard once armed; the focused input takes it back
        // Has to come last: focusing the input before the panel is armed would let the panel take
        // the keyboard away, and the sheet would lose its focused state.
        stage.setFocus(focused->textField());
    }
    void look(const std::string& name, int w, int h) {
        // The stage is resized before building, so that the controls are laid out for the size
        // that is rendered.
        input.resize(w, h);
        build(w);
        frame(name);
    }
};

TEST_F(FormsSheetTest, SheetMatchesTheGolden) {
    input.resize(1080, 520);
    build(1080);
    testing_support::expectImageMatches(frame("forms_sheet"), "tests/golden/forms_sheet.png");
}

TEST_F(FormsSheetTest, LooksLargeSmallAndInGerman) {
    // Runs only with the variable set, as its images are compared with nothing.
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    // Kept in a local for the whole test, so the German texts are in place before look() creates
    // any control.
    uitest::Translations german("DE", {{"233", "Trainer:"}, {"20037", "Verein:"}, {"20038", "Rolle:"},
                                        {"20039", "Qualifikation:"}, {"9965", "k. A."}});
    look("forms_sheet_de_small", 800, 520);
    // Starts again with an empty sheet and clears the overlay, so nothing from the first picture
    // shows up in the calendar's. The stage keeps its 800 × 520 size.
    stage.removeChild(sheet);
    sheet = show(platform::Sprite::create());
    overlay->removeChildren();
    auto picker = DatePicker::create(std::string("2021-03-05"), std::nullopt, 200);
    sheet->addChild(picker);
    picker->onOpenDatePicker();
    frame("date_calendar_small");
}

} // namespace

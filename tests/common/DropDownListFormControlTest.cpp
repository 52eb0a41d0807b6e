/*
 * Checks that the form control's value is the data of the record highlighted in its drop-down
 * list. The control is built from an argument list with an empty data source, then filled, set by
 * value and moved by keyboard. The steps share one control, so each expected value follows from
 * the step before.
 */
#include "UiStage.h"

#include "common/ui/components/form/DropDownListFormControl.h"

#include <SDL_keycode.h>

using common::ui::components::form::ControlArgs;
using common::ui::components::form::DropDownListFormControl;
using Json = nlohmann::ordered_json;

namespace {

struct DropDownListFormControlTest : uitest::UiStage {
    std::shared_ptr<platform::Sprite> host = show(platform::Sprite::create());
    static Json countries() {
        return Json::array({{{"text", "Germany"}, {"data", "DE"}}, {{"text", "Ireland"}, {"data", 353}},
                            {{"text", "Spain"}, {"data", "ES"}}});
    }
};

TEST_F(DropDownListFormControlTest, ValueFollowsTheHighlightedRecord) {
    auto control = std::dynamic_pointer_cast<DropDownListFormControl>(
        DropDownListFormControl::fromArgs(ControlArgs{430.0, 35.0, std::shared_ptr<platform::DisplayObject>(host), Json::array()}));
    ASSERT_TRUE(control);
    show(control, 10, 10);
    EXPECT_EQ(control->dropDownList()->get_hostComponent(), host);
    // With no records there is nothing highlighted and the value is null. Filling the list
    // highlights the first record, hence "DE".
    EXPECT_TRUE(control->get_value().is_null());
    control->set_dataSource(countries());
    EXPECT_EQ(control->get_value(), "DE");
    int changes = 0;
    control->dropDownList()->addEventListener(platform::Event::CHANGE, [&] { ++changes; });
    EXPECT_EQ(control->set_value(353.0), 353.0); // numbers by value
    EXPECT_EQ(control->get_value(), 353);
    EXPECT_EQ(changes, 1);
    // No record holds "FR", so the highlight and the value stay on Ireland's 353.
    control->set_value("FR");
    EXPECT_EQ(control->get_value(), 353);
    // The arrow keys move the highlight without Enter: the value already follows.
    input.click(50, 25);
    // Down moves from Ireland to the next record, Spain.
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(control->get_value(), "ES");
    input.keyDown(SDLK_ESCAPE);
    stage.removeChild(control); // the list releases itself; the value stays readable
    EXPECT_FALSE(control->get_value().is_null());
}

} // namespace

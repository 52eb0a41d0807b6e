/*
 * Checks a time picker made of an hours list and a minutes list, written either by value or by
 * index. Value writes update what is shown without a change event and leave the stored indexes
 * alone, while index writes behave like a user's choice and do dispatch. In both lists index 0
 * stands for "N/A", so real numbers start at index 1.
 */
#include "UiStage.h"

#include "Translations.h"
#include "common/ui/components/TimeInputControl.h"

using common::ui::components::TimeInput;
using common::ui::components::TimeInputControl;
using Json = nlohmann::ordered_json;

namespace {

struct TimeInputTest : uitest::UiStage {
    std::shared_ptr<TimeInputControl> control = show(TimeInputControl::create(), 10, 10);
    int changes = 0;
    TimeInputTest() {
        control->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
    }
};

TEST_F(TimeInputTest, ValueWritesShowWithoutChangeAndKeepTheIndexes) {
    EXPECT_EQ(control->get_value(), Json::array({"N/A", "N/A"}));
    EXPECT_EQ(control->getValueByIndex(), (std::array<int, 2>{0, 0}));
    struct Case {
        Json written;
        Json read;
    };
    // The cases run on one control and depend on their order. Hour "24" is not in the list, so the
    // "10" from the case before stays; minute "75" likewise keeps "00". Single digits are padded,
    // and empty, missing or non-numeric parts read as "N/A".
    const std::vector<Case> cases = {
        {{"07", "30"}, {"07", "30"}},   {{"7", "5"}, {"07", "05"}},      {{"N/A", "N/A"}, {"N/A", "N/A"}},
        {{"08"}, {"08", "N/A"}},        {{"", ""}, {"N/A", "N/A"}},      {{"10", "59"}, {"10", "59"}},
        {{"24", "00"}, {"10", "00"}},   {{"23", "75"}, {"23", "00"}},    {{"-3", "x"}, {"23", "N/A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control->set_value(c.written), c.written);
        EXPECT_EQ(control->get_value(), c.read) << c.written.dump();
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(control->getValueByIndex(), (std::array<int, 2>{0, 0}));
}

TEST_F(TimeInputTest, IndexWritesActAsChoicesUntilDisposal) {
    // Index 9 is hour 8 and index 31 is minute 30; each list that changes dispatches once, hence
    // two changes.
    control->setValueByIndex(9, 31);
    EXPECT_EQ(control->get_value(), Json::array({"08", "30"}));
    EXPECT_EQ(control->getValueByIndex(), (std::array<int, 2>{9, 31}));
    EXPECT_EQ(changes, 2);
    // The hours index is the same as before, so only the minutes list reports a change.
    control->setValueByIndex(9, 1);
    EXPECT_EQ(changes, 3);
    // Leaving the stage disposes of the control, after which index writes no longer reach the
    // listener.
    stage.removeChild(control);
    control->setValueByIndex(2, 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(TimeInputControl::getUserFacingValue(9), "8");
    EXPECT_EQ(TimeInputControl::getUserFacingValue(1), "0");
    EXPECT_EQ(TimeInputControl::getUserFacingValue(24), "23");
    EXPECT_EQ(TimeInputControl::getUserFacingValue(0), "N/A");
    EXPECT_EQ(TimeInput::format(5), "05");
    EXPECT_EQ(TimeInput::format(12), "12");
}

TEST_F(TimeInputTest, TheTranslatedNotAvailableIsShownButReadAsNA) {
    // Must be in place before the control is created, so that the lists pick up the translated
    // label. Callers still read the fixed "N/A", whatever the language.
    uitest::Translations german("DE", {{"9965", "k. A."}});
    auto translated = TimeInputControl::create();
    EXPECT_EQ(translated->timeInput()->timeInputListHrs()->get_selectedItem()->get_data()["text"], "k. A.");
    EXPECT_EQ(translated->get_value(), Json::array({"N/A", "N/A"}));
    EXPECT_EQ(TimeInputControl::getUserFacingValue(0), "k. A.");
    // Hours list, colon, minutes list, edge to edge.
    EXPECT_DOUBLE_EQ(translated->timeInput()->timeInputListMin()->x(), 65);
}

} // namespace

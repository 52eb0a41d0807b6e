/*
 * Drags a slider's knob with simulated mouse input and checks its value, the floating read-out and
 * the order of its events. The fixture logs each event as its type followed by the value it
 * carried, so a single comparison covers order, count and values. A drag runs from a press on the
 * knob through stage-wide moves to a release, and the stage's mouseMove listener exists only
 * during that time.
 */
#include "UiStage.h"

#include "common/ui/components/Slider.h"
#include "common/ui/events/SliderEvent.h"
#include "managers/ToolTipManager.h"

using common::ui::components::Slider;
using common::ui::events::SliderEvent;

namespace {

// A 200-wide slider at (50, 100): the knob's centre is at stage (50 + 200 × value, 103).
struct SliderTest : uitest::UiStage {
    std::shared_ptr<Slider> slider = show(Slider::create(200), 50, 100);
    std::vector<std::string> events;

    SliderTest() {
        for (const char* type : {SliderEvent::STARTED, SliderEvent::CHANGE, SliderEvent::RELEASED})
            slider->addEventListener(type, [this, type](platform::Event& e) {
                // to_string prints six decimals, so 0.25 is logged as "0.250000".
                events.push_back(std::string(type) + " " + std::to_string(static_cast<SliderEvent&>(e).sliderValue));
            });
    }
};

} // namespace

TEST_F(SliderTest, DragOrderBoundsAndReadOut) {
    // Changes only what the read-out shows; the value stays 0, as the started event below
    // confirms.
    slider->setNormalizedValue(45);
    input.mouseDown(52, 103);
    ASSERT_TRUE(slider->m_floatingReadOut);
    EXPECT_EQ(slider->m_floatingReadOut->getTextField()->text(), "45");
    // The press was 2 px right of the knob's centre and that offset is kept: (102 - 2 - 50) / 200
    // = 0.25.
    input.mouseMove(102, 103);
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.25);
    EXPECT_DOUBLE_EQ(slider->m_floatingReadOut->x(), 50 - 25);
    EXPECT_DOUBLE_EQ(slider->m_floatingReadOut->y(), 3 - 21 - 20);
    input.mouseMove(400, 90); // beyond the rail's end
    EXPECT_DOUBLE_EQ(slider->get_value(), 1);
    // The pointer's vertical movement is ignored.
    EXPECT_DOUBLE_EQ(slider->knob->y(), 3);
    input.mouseUp(400, 90);
    EXPECT_EQ(events, (std::vector<std::string>{"slider_started 0.000000", "slider_change 0.250000",
                                                "slider_change 1.000000", "slider_released 1.000000"}));
    EXPECT_EQ(slider->floatingContainer->numChildren(), 0);
    // The reported height leaves out the knob, whose shape is 16 wide.
    EXPECT_DOUBLE_EQ(slider->height(), 6);
    EXPECT_DOUBLE_EQ(slider->knobShape->width(), 16);
}

TEST_F(SliderTest, StrayReleaseAndIdleStage) {
    EXPECT_FALSE(stage.hasEventListener("mouseMove"));
    input.mouseDown(10, 10);
    input.mouseMove(50, 103);
    input.mouseUp(50, 103); // over the knob, pressed elsewhere
    EXPECT_TRUE(events.empty());
    input.mouseDown(50, 103);
    EXPECT_TRUE(stage.hasEventListener("mouseMove"));
    input.mouseUp(50, 103);
    EXPECT_FALSE(stage.hasEventListener("mouseMove"));
    input.mouseDown(50, 103);
    stage.removeChild(slider); // leaving the stage mid-drag drops the stage listener too
    EXPECT_FALSE(stage.hasEventListener("mouseMove"));
}

TEST_F(SliderTest, ValuesInCodeAndDisabled) {
    // Writes from code are clamped and the clamped value is returned; they dispatch no events, so
    // the log is still empty below.
    EXPECT_DOUBLE_EQ(slider->set_value(1.7), 1);
    EXPECT_DOUBLE_EQ(slider->knob->x(), 200);
    EXPECT_DOUBLE_EQ(slider->set_value(-0.2), 0);
    slider->set_disabled(true);
    EXPECT_DOUBLE_EQ(slider->alpha(), 0.5);
    input.mouseDown(50, 103);
    input.mouseMove(150, 103);
    input.mouseUp(150, 103);
    EXPECT_TRUE(events.empty());
    slider->set_disabled(false);
    input.mouseDown(50, 103);
    input.mouseUp(50, 103);
    // A press and release without a move gives no change event, and the 0 shows that the disabled
    // drag left the value alone.
    EXPECT_EQ(events, (std::vector<std::string>{"slider_started 0.000000", "slider_released 0.000000"}));
}

/*
 * Drives the pitch settings, transparency and zoom drops through simulated clicks and drags on a
 * running stage, then checks the events they raise and the captions they show. The fixture listens
 * on the overlay, the parent the drops are added to, so an id counts only once it has travelled
 * out of the drop. Tests place a drop with onOverlay, act on it, compare the collected ids or
 * values, and dispose of it at the end. The calls to frame name the states of interest, such as a
 * toggled switch or a slider in mid-drag.
 */
#include "BarsStage.h"

#include "common/ui/events/ImageButtonEvent.h"
#include "common/ui/events/SliderEvent.h"
#include "common/ui/events/ToggleIconButtonEvent.h"
#include "editor/bottom/PitchSettings.h"
#include "editor/bottom/TransparencySlider.h"
#include "editor/bottom/Zoom.h"
#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/PitchArea.h"

#include <gtest/gtest.h>

using editor::bottom::PitchSettings;
using editor::bottom::TransparencySlider;
using editor::bottom::Zoom;
using editor::pitch::FieldCompositor;
using editor::pitch::PitchArea;

namespace {

// Ids from plain and toggling buttons land in one list, in click order, so a single comparison
// covers both the ids and their sequence.
struct PitchOptionsTest : bars_test::BarsStage {
    std::vector<std::string> events;

    PitchOptionsTest() {
        overlay->addEventListener(common::ui::events::ImageButtonEvent::CLICK, [this](platform::Event& e) {
            events.push_back(static_cast<common::ui::events::ImageButtonEvent&>(e).buttonID);
        });
        overlay->addEventListener(common::ui::events::ToggleIconButtonEvent::CLICK, [this](platform::Event& e) {
            events.push_back(static_cast<common::ui::events::ToggleIconButtonEvent&>(e).buttonID);
        });
    }
    // Position is set before the drop joins the overlay, and one frame runs afterwards, so callers
    // get a drop that has been through a frame before they click it or read its size.
    template <class T> std::shared_ptr<T> onOverlay(std::shared_ptr<T> drop, double x, double y) {
        drop->setX(x);
        drop->setY(y);
        overlay->addChild(drop);
        app->runFrames(1);
        return drop;
    }
};

} // namespace

TEST_F(PitchOptionsTest, EachOptionRaisesTheCanvasIdAndTheSwitchesFlipTheirCaptions) {
    auto drop = onOverlay(PitchSettings::create(), 400, 200);
    frame("pitchsettings-en");
    for (const auto& button : drop->grassButtons()) clickOn(*button);
    for (const auto& button : drop->backgroundButtons()) clickOn(*button);
    EXPECT_EQ(events, (std::vector<std::string>{
                          std::string(FieldCompositor::GRASS_VERTICAL), std::string(FieldCompositor::GRASS_HORIZONTAL),
                          std::string(FieldCompositor::GRASS_BOTH), std::string(FieldCompositor::GRASS_LIGHT),
                          std::string(FieldCompositor::GRASS_DARK), std::string(FieldCompositor::GRASS_BLUE),
                          std::string(FieldCompositor::BACK_BLUE), std::string(FieldCompositor::BACK_GREY)}));
    events.clear();
    // The captions are compared exactly: the starting ones end in a space and the toggled ones do
    // not.
    const struct {
        std::shared_ptr<common::ui::components::IconToggleButton> toggle;
        const char* id;
        const char* before;
        const char* after;
    } switches[] = {{drop->goalsSwitch(), PitchArea::PITCH_ACTION_GOALS, "Hide Goal ", "Show Goal"},
                    {drop->linesSwitch(), PitchArea::PITCH_ACTION_LINES, "Hide Lines ", "Show Lines"}};
    for (const auto& s : switches) {
        EXPECT_EQ(s.toggle->label->get_caption(), s.before);
        clickOn(*s.toggle);
        EXPECT_EQ(s.toggle->label->get_caption(), s.after);
        EXPECT_EQ(events.back(), s.id);
    }
    frame("pitchsettings-toggled");
    drop->dispose();
}

TEST_F(PitchOptionsTest, CaptionsFollowTheLanguageButTheSwitchesKeepTheirs) {
    // With an empty table the captions fall back to their built-in English, which the checks
    // before and after the switch rely on.
    uitest::Translations english("en", {});
    auto drop = onOverlay(PitchSettings::create(), 400, 200);
    auto slider = onOverlay(TransparencySlider::create(), 100, 600);
    switchTo("de", {{"615", "Rasenart"}, {"616", "Hintergrund"}, {"619", "Tor ausblenden"}, {"207", "Transparenz"}});
    app->runFrames(1);
    frame("pitchsettings-de");
    EXPECT_EQ(slider->caption()->get_caption(), "Transparenz");
    EXPECT_EQ(drop->goalsSwitch()->label->get_caption(), "Hide Goal ") << "translated once, when built";
    // A drop built after the switch does read the new table. Entry 619 has no trailing space, yet
    // the caption has one, so the space is added after translation.
    auto german = onOverlay(PitchSettings::create(), 700, 200);
    EXPECT_EQ(german->goalsSwitch()->label->get_caption(), "Tor ausblenden ");
    frame("pitchsettings-de-built");
    drop->dispose();
    german->dispose();
    slider->dispose();
}

TEST_F(PitchOptionsTest, TransparencyReadOutIsAWholePercent) {
    // The percentage is cut, not rounded: 0.379 gives 37 and 0.999 gives 99. A bare truncation of
    // value * 100 is not enough, because 0.29 * 100 is slightly below 29 in binary floating point
    // and would give 28.
    const struct {
        double value;
        int percent;
    } cases[] = {{0.379, 37}, {1, 100}, {0, 0}, {0.29, 29}, {0.999, 99}};
    for (const auto& c : cases) EXPECT_EQ(TransparencySlider::percentOf(c.value), c.percent) << c.value;

    auto slider = onOverlay(TransparencySlider::create(), 100, 600);
    // Puts the handle at half the track, where the press below lands. It comes before the listener
    // is added, so seen holds only changes from the drag.
    slider->set_value(0.5);
    std::vector<double> seen;
    overlay->addEventListener(common::ui::events::SliderEvent::CHANGE, [&](platform::Event& e) {
        seen.push_back(static_cast<common::ui::events::SliderEvent&>(e).sliderValue);
    });
    const auto& inner = slider->slider();
    // The input takes stage coordinates, so points on the track, at a half and a quarter of its
    // width, are converted first.
    const auto from = inner->localToGlobal({0.5 * TransparencySlider::SLIDER_WIDTH, 0});
    const auto to = inner->localToGlobal({0.25 * TransparencySlider::SLIDER_WIDTH, 0});
    input.mouseDown(from.x, from.y);
    input.mouseMove(to.x, to.y);
    ASSERT_FALSE(seen.empty());
    // Read while the button is still down, and compared with the last value raised instead of a
    // fixed 25, so the check doesn't depend on the exact value the drag lands on.
    EXPECT_EQ(inner->m_floatingReadOut->getTextField()->text(),
              std::to_string(TransparencySlider::percentOf(seen.back())));
    frame("transparency-dragging");
    input.mouseUp(to.x, to.y);
    slider->dispose();
}

TEST_F(PitchOptionsTest, ZoomDropLooksFinished) {
    auto zoom = onOverlay(Zoom::create(), 300, 500);
    frame("zoom-drop");
    // The drop must be wider than its slider and icon row together.
    EXPECT_GT(zoom->width(), Zoom::SLIDER_WIDTH + Zoom::ICON_ROW_WIDTH);
    EXPECT_GT(zoom->acceptButton()->width(), 0);
    zoom->dispose();
}

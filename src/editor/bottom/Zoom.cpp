/*
 * Turns the movements of one slider into zoom factors and lets the user keep or drop the result.
 * The owner calls saveSliderPosition() before the user starts dragging; each change then goes out
 * as a factor, and accept or reject ends the round. The saved position is the only state kept
 * beside the slider's own value, and reject returns to it.
 */
#include "editor/bottom/Zoom.h"

#include "common/ui/Spacer.h"
#include "common/ui/events/SliderEvent.h"
#include "platform/Assets.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

#include <cmath>

namespace editor::bottom {

using common::ui::events::SliderEvent;

std::shared_ptr<Zoom::IconButton> Zoom::IconButton::create(const std::string& symbol) {
    auto button = std::shared_ptr<IconButton>(new IconButton());
    button->icon = platform::Assets::getMovieClip(symbol);
    // A symbol that yields no clip leaves the button empty, and width() and height() then report
    // 0.
    if (button->icon) button->addChild(button->icon);
    return button;
}

double Zoom::IconButton::width() const { return icon ? icon->width() : 0; }
double Zoom::IconButton::height() const { return icon ? icon->height() : 0; }

std::shared_ptr<Zoom> Zoom::create() {
    auto zoom = std::shared_ptr<Zoom>(new Zoom());
    zoom->init();
    return zoom;
}

// A small allowance keeps factors such as 1.15, stored a hair below, on their own percent.
int Zoom::percentOf(double factor) { return static_cast<int>(std::floor(factor * 100 + 1e-9)); }

void Zoom::init() {
    slider = common::ui::components::Slider::create(SLIDER_WIDTH);
    _accept = IconButton::create("assets:icon_accept2");
    _reject = IconButton::create("assets:icon_reject2");
    const common::ui::Ordered::Items icons{_accept, _reject};
    auto iconRow = common::ui::Row::create(&icons, ICON_ROW_WIDTH, {}, 0, 0, 0, "spaceBetween");
    // With the one-unit spacer as first part, the row's spacing also falls before the slider, not
    // just between slider and icons.
    const common::ui::Ordered::Items parts{common::ui::Spacer::create(1, 1), slider, iconRow};
    auto content = common::ui::Row::create(&parts, {}, CONTENT_HEIGHT, 0, 0, 0, "start", "center");
    content->set_spacing(SPACING);
    content->reorder();
    for (const auto& button : {_accept, _reject}) {
        button->setButtonMode(true);
        button->setUseHandCursor(true);
    }
    slider->addEventListener(SliderEvent::CHANGE, platform::listener(this, &Zoom::onSliderChange));
    _accept->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Zoom::onAcceptClick));
    _reject->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Zoom::onRejectClick));
    set_content(content);
}

// The only place that writes the saved position; accepting does not update it. Until the first
// call it is 0, which stands for 100 %.
void Zoom::saveSliderPosition() { _sliderValue = slider->get_value(); }

void Zoom::resetSliderPosition() { slider->set_value(_sliderValue); }

// Reads the slider itself, not the event: a knob at 0.25 is sent as 0.25 * 2 + 1 = 1.5.
void Zoom::onSliderChange() { dispatchEvent(SliderEvent(SliderEvent::ZOOM_CHANGE, factorOf(slider->get_value()))); }

// The 0 is no zoom factor; a listener that needs the accepted zoom has to take it from the slider.
void Zoom::onAcceptClick() { dispatchEvent(SliderEvent(SliderEvent::SLIDER_ACCEPT, 0)); }

void Zoom::onRejectClick() {
    // Restored before the event goes out, so a listener calling getSliderValue() gets the old
    // position. Saved at 0.25 and dragged to 1, it reads 0.25 again.
    resetSliderPosition();
    dispatchEvent(SliderEvent(SliderEvent::SLIDER_REJECT, 0));
}

void Zoom::dispose() {
    slider->removeEventListener(SliderEvent::CHANGE, platform::listener(this, &Zoom::onSliderChange));
    _accept->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Zoom::onAcceptClick));
    _reject->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Zoom::onRejectClick));
}

} // namespace editor::bottom

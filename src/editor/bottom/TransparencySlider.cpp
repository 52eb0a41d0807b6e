/*
 * Draws the control's background into one sprite, adds the caption and slider to it and gives the
 * sprite to Box as content. A slider change comes back to onSliderChange(), which turns the value
 * into a whole percent and passes it to the slider for display. init() registers the change
 * listener and a language callback for the caption; dispose() removes both, so a listener added to
 * one needs its counterpart in the other.
 */
#include "editor/bottom/TransparencySlider.h"

#include "common/ui/events/SliderEvent.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"

#include <cmath>

namespace editor::bottom {

namespace {
constexpr std::uint32_t kBarColor = 0x303030;
constexpr std::uint32_t kSeparatorColor = 0x000000;
constexpr double kCaptionX = 32, kCaptionY = 16, kCaptionWidth = 64, kCaptionHeight = 20;
constexpr double kSliderX = 24, kSliderY = 10;
constexpr double kInnerHeight = 35;
} // namespace

std::shared_ptr<TransparencySlider> TransparencySlider::create() {
    auto slider = std::shared_ptr<TransparencySlider>(new TransparencySlider());
    slider->init();
    return slider;
}

// Truncates rather than rounds, so 0.999 gives 99. The 1e-9 makes up for binary error: 0.29 * 100
// comes out just under 29 and would otherwise give 28.
int TransparencySlider::percentOf(double value) { return static_cast<int>(std::floor(value * 100 + 1e-9)); }

void TransparencySlider::init() {
    auto holder = platform::Sprite::create();
    auto& g = holder->graphics();
    g.beginFill(kBarColor, 1);
    g.drawRect(1, 1, WIDTH - 2, kInnerHeight);
    g.endFill();
    g.beginFill(kSeparatorColor, 1);
    g.drawRect(0, 1, 1, kInnerHeight);
    g.drawRect(WIDTH, 1, 1, kInnerHeight);
    g.endFill();
    _caption = common::ui::Label::create("Transparency", constants::Typography::getFormatTransparencyText(),
                                         kCaptionWidth, kCaptionHeight, kBarColor);
    _caption->setX(kCaptionX);
    _caption->setY(kCaptionY);
    holder->addChild(_caption);
    _slider = common::ui::components::Slider::create(SLIDER_WIDTH);
    _slider->setX(kSliderX);
    _slider->setY(kSliderY);
    holder->addChild(_slider);
    Box::init(holder, WIDTH, HEIGHT, 0, 1, 0, 0, "left", "top");
    _slider->addEventListener(common::ui::events::SliderEvent::CHANGE,
                              platform::listener(this, &TransparencySlider::onSliderChange));
    _languageId = language::LanguageManager::instanceId();
    // The callback holds the caption weakly, so it neither keeps the label alive nor touches one
    // that is gone.
    std::weak_ptr<common::ui::Label> caption = _caption;
    language::LanguageManager::ll(
        [caption] {
            if (const auto label = caption.lock())
                label->set_caption(language::LanguageManager::t("Transparency", "207"));
        },
        true, _languageId);
}

void TransparencySlider::onSliderChange(platform::Event& event) {
    // The cast holds because this handler is registered for SliderEvent::CHANGE alone.
    const auto& slide = static_cast<common::ui::events::SliderEvent&>(event);
    _slider->setNormalizedValue(percentOf(slide.sliderValue));
}

void TransparencySlider::dispose() {
    _slider->removeEventListener(common::ui::events::SliderEvent::CHANGE,
                                 platform::listener(this, &TransparencySlider::onSliderChange));
    language::LanguageManager::remove_ll(_languageId);
}

} // namespace editor::bottom

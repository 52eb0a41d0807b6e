/*
 * Stacks a normal box, a hover box and a centred label, and shows hovering by toggling the middle
 * one. Key presses come in through the focus manager and, if they match an action key, become
 * ordinary CLICK events after a short delay, so listeners handle mouse and keyboard alike. The
 * button owns the focus manager and the delay timers, whose callbacks hold a raw pointer to it.
 */
#include "common/ui/components/Button.h"

#include "constants/Typography.h"
#include "platform/MouseEvent.h"

#include <algorithm>

namespace common::ui::components {

namespace {

std::shared_ptr<platform::Shape> box(double width, double height, std::uint32_t color) {
    auto shape = platform::Shape::create();
    shape->graphics().beginFill(color, 1);
    shape->graphics().drawRoundRect(0, 0, width, height, 10);
    shape->graphics().endFill();
    return shape;
}

} // namespace

std::shared_ptr<Button> Button::create(std::optional<std::string> label, double width, double height,
                                       std::uint32_t color, std::uint32_t hoverColor,
                                       std::optional<platform::TextFormat> format) {
    std::shared_ptr<Button> button(new Button());
    button->setUseHandCursor(true);
    button->setButtonMode(true);
    button->width_ = width;
    button->height_ = height;
    button->bgBox_ = box(width, height, color);
    button->addChild(button->bgBox_);
    button->bgHoveredBox_ = box(width, height, hoverColor);
    // Added after the normal box and before the text, so it covers the first and leaves the label
    // readable.
    button->addChild(button->bgHoveredBox_);
    button->bgHoveredBox_->setVisible(false);
    button->text_ = platform::TextField::create();
    button->text_->setDefaultTextFormat(format.value_or(constants::Typography::getPopupLoginButtonText()));
    button->text_->setAutoSize("left");
    button->text_->setEmbedFonts(true);
    button->text_->setSelectable(false);
    button->addChild(button->text_);
    // Comes after both boxes and the text field exist, because centring measures the button and
    // the text.
    button->set_label(std::move(label));
    auto* self = button.get();
    button->addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(self, &Button::onMouseOver));
    button->addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(self, &Button::onMouseOut));
    button->focusManager = std::make_unique<keyboard::XFocusManager>(keyboard::XFocusManager::CLICK_FOCUS, "button");
    button->focusManager->addKeyDownListener([self](int key, keyboard::XFocusManager::Focus) { self->keyDown(key); });
    return button;
}

std::optional<std::string> Button::set_label(std::optional<std::string> label) {
    // No label shows as empty text, while get_label still tells it apart from an empty string.
    label_ = std::move(label);
    text_->setText(label_.value_or(""));
    // Centres by the new text's size, so the text must be set first: a 40-wide label on a 100-wide
    // button lands at x = 30.
    text_->setX((width() - text_->width()) * 0.5);
    text_->setY((height() - text_->height()) * 0.5);
    return label_;
}

void Button::addFocusReceiver(const keyboard::XFocusManager::Focus& receiver,
                              const std::shared_ptr<platform::InteractiveObject>& focusTarget) {
    focusManager->addFocusReceiver(receiver, focusTarget);
}

void Button::keyDown(int keyCode) {
    if (std::find(actionKeys.begin(), actionKeys.end(), keyCode) == actionKeys.end()) return;
    // Fired timers are dropped here, never inside their own dispatch.
    std::erase_if(pendingClicks_, [](const auto& timer) { return !timer->running(); });
    // Each matching press gets its own one-shot timer, so two presses within 125 ms give two
    // clicks.
    auto timer = std::make_unique<platform::Timer>(kActionKeyDelayMs, 1);
    timer->addEventListener("timer", [this] { dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true)); });
    timer->start();
    // The vector keeps the timer alive until it fires; as a local it would be destroyed on return
    // and the click lost.
    pendingClicks_.push_back(std::move(timer));
}

void Button::onMouseOver() {
    // The box is null after dispose, and this handler is public, so it can still be called then.
    if (bgHoveredBox_) bgHoveredBox_->setVisible(true);
}

void Button::onMouseOut() {
    if (bgHoveredBox_) bgHoveredBox_->setVisible(false);
}

void Button::dispose() {
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &Button::onMouseOver));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &Button::onMouseOut));
    removeChildren();
    bgBox_.reset();
    bgHoveredBox_.reset();
    text_.reset();
    focusManager->cleanup();
    // Pending timers are stopped before they are destroyed, as their callbacks use this button.
    for (auto& timer : pendingClicks_) timer->stop();
    pendingClicks_.clear();
}

} // namespace common::ui::components

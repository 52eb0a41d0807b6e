#include "common/ui/components/form/RoundedTextInput.h"

#include "constants/AssetLibrary.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/MovieClip.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "utils/TextUtil.h"
#include "documents/Validation.h"

#include <algorithm>

namespace common::ui::components::form {

using keyboard::XFocusManager;

namespace {
constexpr std::uint32_t WRONG_COLOR = 0xF40202;
constexpr std::uint32_t PLACEHOLDER_COLOR = 0x717171;
constexpr double TEXT_INSET = 5;
constexpr double ICON_GAP = 10;
} // namespace

std::shared_ptr<RoundedTextInput> RoundedTextInput::create(double width, double height, const std::string& alignment,
                                                           const std::optional<std::string>& icon,
                                                           double verticalShift, bool autoDispose) {
    std::shared_ptr<RoundedTextInput> input(new RoundedTextInput());
    input->init(width, height, alignment, icon, verticalShift, autoDispose);
    return input;
}

std::shared_ptr<FormControl> RoundedTextInput::fromArgs(const ControlArgs& args) {
    return create(args.number(0, DEFAULT_WIDTH), args.number(1, DEFAULT_HEIGHT), args.text(2).value_or("left"),
                  args.text(3), args.number(4, 2), args.flag(5).value_or(true));
}

void RoundedTextInput::init(double width, double height, const std::string& alignment,
                            const std::optional<std::string>& icon, double verticalShift, bool autoDispose) {
    showHidePasswordButton_ = IconButton::create();
    cancelButton_ = IconButton::create();
    hintTextInput_ = platform::TextField::create();
    focusManager_ = std::make_unique<XFocusManager>(XFocusManager::CLICK_FOCUS, "text-input");
    textField_ = platform::TextField::create();

    FormControl::init(autoDispose);
    width_ = width;
    height_ = height;
    hShift_ = verticalShift;

    wrongBorder_ = RoundedRectangle::create(width_ - 3, height_ - 3, CORNER, WRONG_COLOR, false, 0);
    wrongBorder_->setVisible(false);
    selectionBorder_ = RoundedRectangle::create(width_ - 3, height_ - 3, CORNER, TINT_ACTIVE, false, 0);
    selectionBorder_->setVisible(false);

    normalTextFormat_ = getDefaultTextFormat();
    normalTextFormat_.align = alignment;
    normalTextFormat_.color = 0x000000;

    addChild(RoundedRectangle::create(width_ - 3, height_ - 3, CORNER, TINT_REST, true, 0xFFFFFF));
    addChild(wrongBorder_);
    addChild(selectionBorder_);

    platform::TextFormat placeholderFormat = getDefaultTextFormat();
    placeholderFormat.align = alignment;
    placeholderFormat.color = PLACEHOLDER_COLOR;

    textField_->setType("input");
    textField_->setDefaultTextFormat(normalTextFormat_);
    textField_->setHeight(height_ - 10);

    hintTextInput_->setType("dynamic");
    hintTextInput_->setDefaultTextFormat(placeholderFormat);
    hintTextInput_->setAutoSize("left");
    hintTextInput_->setMouseEnabled(false);
    initTextInputInternal(hintTextInput_);

    initTextInput();
    createButtons();
    if (icon) placeIcon(*icon);
    textInputWidth_ = textField_->width();
    addEventListeners();
}

void RoundedTextInput::createButtons() {
    cancelButton_->set_asset("assets:icon_scaledown");
    cancelButton_->set_color(TINT_REST);
    cancelButton_->setWidth(height_ / 3);
    cancelButton_->setHeight(height_ / 3);
    cancelButton_->setX(width_ - height_ / 2);
    cancelButton_->setY((height_ - cancelButton_->height()) / 2 + 1);
    cancelButton_->setAlpha(0);
    cancelButton_->setUseHandCursor(false);
    cancelButton_->setVisible(false);
    cancelButton_->setTabEnabled(false);
    addChild(cancelButton_);

    showHidePasswordButton_->set_horizontalAlignment("center");
    showHidePasswordButton_->set_verticalAlignment("top");
    showHidePasswordButton_->set_asset("profile:eye.svg");
    const double w0 = showHidePasswordButton_->width();
    const double h0 = showHidePasswordButton_->height();
    showHidePasswordButton_->setHeight(height_ / 3);
    if (h0 > 0) showHidePasswordButton_->setWidth(w0 / h0 * showHidePasswordButton_->height());
    showHidePasswordButton_->setX(width_ - height_ / 2);
    showHidePasswordButton_->setY((height_ - 3 - showHidePasswordButton_->height()) / 2);
    showHidePasswordButton_->setVisible(false);
    addChild(showHidePasswordButton_);
}

void RoundedTextInput::placeIcon(const std::string& id) {
    if (id.size() >= 4 && id.compare(id.size() - 4, 4, ".svg") == 0) {
        icon_ = constants::AssetLibrary::getMovieClip(id);
    } else {
        icon_ = platform::Bitmap::create(platform::Assets::getBitmapData(id));
    }
    if (!icon_) return; // the asset system traces a missing asset
    const double iconWidth = icon_->width();
    textField_->setX((width_ - textField_->width()) / 2 + iconWidth + ICON_GAP);
    textField_->setWidth(textField_->width() - iconWidth - 2 * ICON_GAP);
    hintTextInput_->setX(textField_->x());
    centerTextInput(*hintTextInput_);
    icon_->setX(ICON_GAP);
    icon_->setY((height_ - hShift_ - icon_->height()) / 2);
    addChild(icon_);
}

void RoundedTextInput::initTextInputInternal(const std::shared_ptr<platform::TextField>& field) {
    field->setMultiline(false);
    field->setWordWrap(false);
    field->setWidth(width_ - 4 * TEXT_INSET);
    field->setX(TEXT_INSET);
    centerTextInput(*field);
    field->setText("");
    field->setSelectable(true);
    addChild(field);
}

void RoundedTextInput::initTextInput() { initTextInputInternal(textField_); }

platform::TextFormat RoundedTextInput::getDefaultTextFormat() const {
    return constants::Typography::getFormatPopupRoundedTextInput();
}

void RoundedTextInput::centerTextInput(platform::TextField& field) {
    const std::string kept = field.text();
    field.setText("Wj");
    field.setHeight(utils::TextUtil::calculateHeight(field));
    field.setY((height_ - field.height()) / 2 - hShift_);
    field.setText(kept);
}

FormControl::Value RoundedTextInput::set_value(const Value& value) {
    textField_->setText(value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump());
    textInputChange();
    return textField_->text();
}

std::string RoundedTextInput::set_placeholder(const std::string& placeholder) {
    hintTextInput_->setText(placeholder);
    return placeholder;
}

void RoundedTextInput::textInputChange() {
    if (!textField_->multiline()) {
        const std::string cleaned = utils::Validation::oneLine(textField_->text());
        if (cleaned != textField_->text()) {
            const int caret = textField_->caretIndex();
            textField_->setText(cleaned);
            const int at = std::min(caret, textField_->length());
            textField_->setSelection(at, at);
        }
    }
    const bool backward = textField_->textDirection() == "rtl";
    if (!isRtL_ && backward) {
        isRtL_ = true;
        platform::TextFormat right;
        right.align = "right";
        textField_->setTextFormat(right);
    } else if (isRtL_ && !backward) {
        isRtL_ = false;
        textField_->setDefaultTextFormat(normalTextFormat_);
        platform::TextFormat left;
        left.align = "left";
        textField_->setTextFormat(left);
    }
    const bool hasText = !textField_->text().empty();
    cancelButton_->setAlpha(hasText ? 1 : 0);
    cancelButton_->setUseHandCursor(hasText);
    hintTextInput_->setVisible(!hasText);
}

bool RoundedTextInput::set_cancelable(bool value) {
    cancelButton_->setVisible(value);
    textField_->setWidth(value ? textInputWidth_ - cancelButton_->width() : textInputWidth_);
    return value;
}

bool RoundedTextInput::set_password(bool value) {
    password_ = value;
    showHidePasswordButton_->setVisible(value);
    textField_->setWidth(value ? textInputWidth_ - showHidePasswordButton_->width() : textInputWidth_);
    textField_->setDisplayAsPassword(value);
    return value;
}

bool RoundedTextInput::set_activated(bool value) {
    selectionBorder_->setVisible(value);
    cancelButton_->set_color(value ? TINT_ACTIVE : TINT_REST);
    return value;
}

bool RoundedTextInput::set_wrong(bool value) {
    wrongBorder_->setVisible(value);
    return value;
}

bool RoundedTextInput::set_editable(bool value) {
    textField_->setType(value ? "input" : "dynamic");
    return value;
}

bool RoundedTextInput::set_multiline(bool value) {
    textField_->setMultiline(value);
    textField_->setWordWrap(value);
    if (value) {
        textField_->setHeight(height_ - 10);
        textField_->setY(TEXT_INSET);
        hintTextInput_->setY(TEXT_INSET);
    } else {
        centerTextInput(*textField_);
        centerTextInput(*hintTextInput_);
    }
    return value;
}

std::optional<std::string> RoundedTextInput::set_restrict(std::optional<std::string> value) {
    textField_->setRestrict(value);
    return value;
}

int RoundedTextInput::set_maxChars(int value) {
    textField_->setMaxChars(value);
    return textField_->maxChars();
}

void RoundedTextInput::addEventListeners() {
    cancelButton_->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                    platform::listener(this, &RoundedTextInput::cancelButtonHandler));
    showHidePasswordButton_->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                              platform::listener(this, &RoundedTextInput::showHidePasswordButtonHandler));
    textField_->addEventListener(platform::FocusEvent::FOCUS_IN,
                                 platform::listener(this, &RoundedTextInput::textInputActivateHandler));
    textField_->addEventListener(platform::FocusEvent::FOCUS_OUT,
                                 platform::listener(this, &RoundedTextInput::textInputDeactivateHandler));
    textField_->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                 platform::listener(this, &RoundedTextInput::textInputKeyDownHandler));
    textField_->addEventListener(platform::Event::CHANGE, platform::listener(this, &RoundedTextInput::textInputChangeHandler));
}

void RoundedTextInput::removeEventListeners() {
    cancelButton_->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                       platform::listener(this, &RoundedTextInput::cancelButtonHandler));
    showHidePasswordButton_->removeEventListener(
        platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &RoundedTextInput::showHidePasswordButtonHandler));
    textField_->removeEventListener(platform::FocusEvent::FOCUS_IN,
                                    platform::listener(this, &RoundedTextInput::textInputActivateHandler));
    textField_->removeEventListener(platform::FocusEvent::FOCUS_OUT,
                                    platform::listener(this, &RoundedTextInput::textInputDeactivateHandler));
    textField_->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                    platform::listener(this, &RoundedTextInput::textInputKeyDownHandler));
    textField_->removeEventListener(platform::Event::CHANGE,
                                    platform::listener(this, &RoundedTextInput::textInputChangeHandler));
}

void RoundedTextInput::dispose() {
    // A focused input going away must not leave focus locked and its manager hooked to it, nor keep the keys.
    leaveFocus();
    removeEventListeners();
    if (auto* stage = textField_->stage(); stage && stage->focus() == textField_.get()) stage->setFocus(nullptr);
}

void RoundedTextInput::leaveFocus() {
    if (!selectionBorder_->visible()) return;
    focusManager_->cleanup();
    XFocusManager::unlockFocus();
    hintTextInput_->setVisible(textField_->text().empty());
    selectionBorder_->setVisible(false);
    cancelButton_->set_color(TINT_REST);
}

void RoundedTextInput::cancelButtonHandler() {
    textField_->setText("");
    textInputChange();
    hintTextInput_->setVisible(true);
    dispatchEvent(platform::Event(platform::Event::CANCEL));
}

void RoundedTextInput::showHidePasswordButtonHandler() {
    textField_->setDisplayAsPassword(!textField_->displayAsPassword());
}

void RoundedTextInput::textInputActivateHandler(platform::FocusEvent& event) {
    if (textField_->type() != "input") {
        event.preventDefault();
        return;
    }
    hintTextInput_->setVisible(false);
    focusManager_->pushCurrentInputFocus();
    XFocusManager::setCurrentInputFocus(textField_, textField_);
    focusManager_->addFocusReceiver(textField_);
    XFocusManager::lockFocus();
    selectionBorder_->setVisible(true);
    cancelButton_->set_color(TINT_ACTIVE);
}

void RoundedTextInput::textInputDeactivateHandler() { leaveFocus(); }

void RoundedTextInput::textInputKeyDownHandler(platform::KeyboardEvent& event) {
    if (event.keyCode == constants::KeyboardCodes::KEYBOARD_RETURN)
        dispatchEvent(platform::Event(platform::Event::COMPLETE));
}

void RoundedTextInput::textInputChangeHandler() { textInputChange(); }

std::shared_ptr<RoundedTextInputCompact> RoundedTextInputCompact::create(double width, double height,
                                                                         const std::string& alignment,
                                                                         const std::optional<std::string>& icon,
                                                                         double verticalShift, bool autoDispose) {
    std::shared_ptr<RoundedTextInputCompact> input(new RoundedTextInputCompact());
    input->init(width, height, alignment, icon, verticalShift, autoDispose);
    return input;
}

std::shared_ptr<FormControl> RoundedTextInputCompact::fromArgs(const ControlArgs& args) {
    return create(args.number(0, DEFAULT_WIDTH), args.number(1, DEFAULT_HEIGHT), args.text(2).value_or("left"),
                  args.text(3), args.number(4, 2), args.flag(5).value_or(true));
}

platform::TextFormat RoundedTextInputCompact::getDefaultTextFormat() const {
    return constants::Typography::getFormatPopupRoundedTextInputSmall();
}

} // namespace common::ui::components::form

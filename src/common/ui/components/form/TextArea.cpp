#include "common/ui/components/form/TextArea.h"

#include "constants/KeyboardCodes.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/Utf16.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace common::ui::components::form {

std::shared_ptr<TextArea> TextArea::create(double width, double height) {
    std::shared_ptr<TextArea> area(new TextArea());
    area->init(width, height);
    return area;
}

std::shared_ptr<FormControl> TextArea::fromArgs(const ControlArgs& args) {
    return create(args.number(0, DEFAULT_WIDTH), args.number(1, DEFAULT_HEIGHT));
}

void TextArea::init(double width, double height) {
    scrollContainer_ = ScrollContainer::create(width - 1, height - 2 * VERTICAL_MARGIN);
    scrollContainer_->setY(VERTICAL_MARGIN);
    RoundedTextInput::init(width, height, "left", std::nullopt, 2, true);
}

void TextArea::initTextInput() {
    addChild(scrollContainer_);
    set_multiline(true);
    auto& field = *textField();
    field.setText("");
    field.setWidth(width() - 30);
    field.setHeight(height() - 20);
    field.setX((width() - field.width()) / 2);
    field.setY((height() - field.height()) / 2);
    field.setSelectable(true);
    field.setAutoSize("left");
    previousCaretIndex_ = std::max(0, field.caretIndex());
    scrollContainer_->set_content(textField());
}

void TextArea::addEventListeners() {
    textField()->addEventListener(platform::Event::CHANGE, platform::listener(this, &TextArea::textChangeHandler));
    textField()->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                  platform::listener(this, &TextArea::keyboardDownHandler));
    textField()->addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &TextArea::enterFrameHandler));
    addEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &TextArea::mouseDownHandler));
}

void TextArea::dispose() {
    RoundedTextInput::dispose();
    textField()->removeEventListener(platform::Event::CHANGE, platform::listener(this, &TextArea::textChangeHandler));
    textField()->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                     platform::listener(this, &TextArea::keyboardDownHandler));
    textField()->removeEventListener(platform::Event::ENTER_FRAME,
                                     platform::listener(this, &TextArea::enterFrameHandler));
    removeEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &TextArea::mouseDownHandler));
}

void TextArea::setCaretIndex(int index) { textField()->setSelection(index, index); }

platform::Point TextArea::getCaretPos() const {
    // The field's caret query gives the point after the last character too, so the user's text is never touched.
    const platform::Rectangle caret = textField()->caretRect(textField()->caretIndex());
    return {caret.x, caret.y};
}

double TextArea::getTextInputRowHeight() const {
    const auto& field = *textField();
    if (field.numLines() == 0) return 0;
    return field.getLineMetrics(0).height;
}

double TextArea::contentY() const {
    const auto& content = scrollContainer_->get_content();
    return content ? content->y() : 0;
}

int TextArea::getTopScrollRow() const {
    const double h = getTextInputRowHeight();
    return h > 0 ? static_cast<int>(std::trunc(-contentY() / h)) : 0;
}

int TextArea::getBottomScrollRow() const {
    const double h = getTextInputRowHeight();
    return h > 0 ? static_cast<int>(std::trunc((scrollContainer_->height() - contentY()) / h)) - 1 : 0;
}

int TextArea::getCaretRow() const {
    const double h = getTextInputRowHeight();
    return h > 0 ? static_cast<int>(std::trunc(getCaretPos().y / h)) : 0;
}

void TextArea::keyboardDownHandler(platform::KeyboardEvent& event) {
    const double h = getTextInputRowHeight();
    if (event.keyCode == constants::KeyboardCodes::KEYBOARD_TOP_KEY) {
        if (getCaretRow() <= getTopScrollRow()) scrollContainer_->set_scrollY(std::min(0.0, contentY() + h));
    } else if (event.keyCode == constants::KeyboardCodes::KEYBOARD_DOWN_KEY) {
        if (getCaretRow() >= getBottomScrollRow()) {
            const double textHeight = utils::TextUtil::calculateHeight(*textField());
            scrollContainer_->set_scrollY(std::max(-textHeight, contentY() - h));
        }
    }
}

void TextArea::textChangeHandler() {
    scrollContainer_->update();
    auto& field = *textField();
    field.setScrollV(1);
    addedTextIndex_ = previousCaretIndex_;
    const int caret = field.caretIndex();
    addedTextLen_ = caret - previousCaretIndex_;
    addedText_.clear();
    if (previousCaretIndex_ < caret) {
        const std::string& text = field.text();
        const size_t begin = platform::utf16::byteOffset(text, previousCaretIndex_);
        const size_t end = platform::utf16::byteOffset(text, caret);
        if (begin <= end && end <= text.size()) addedText_ = text.substr(begin, end - begin);
    }
    platform::trace(": onTextChange: " + std::to_string(previousCaretIndex_) + " " + std::to_string(caret) + " " +
                    addedText_);
    previousCaretIndex_ = caret;
}

void TextArea::enterFrameHandler() {
    const int caret = textField()->caretIndex();
    if (caret == previousCaretIndex_) return;
    previousCaretIndex_ = caret;
    platform::trace(": onTextChange: caretIndex: " + std::to_string(caret));
}

void TextArea::mouseDownHandler() {
    if (auto* s = stage()) s->setFocus(textField());
}

} // namespace common::ui::components::form

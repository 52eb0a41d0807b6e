/*
 * Puts one text field inside a sprite and makes that sprite the content of a box sized from the
 * text or from the given sizes. init creates the field, sets its text, and then measures it, in
 * that order, because each measurement depends on the text and format already being there. Later
 * caption changes refit the field's height and ask the box to lay itself out again.
 */
#include "common/ui/Label.h"

#include "constants/Typography.h"
#include "utils/TextUtil.h"

namespace common::ui {


std::shared_ptr<Label> Label::create(const std::string& caption, Format format, Size width, Size height,
                                     std::uint32_t backgroundColor, double backgroundAlpha, int backgroundRadius,
                                     bool html, Word horizontalAlignment, Word verticalAlignment) {
    std::shared_ptr<Label> label(new Label());
    label->init(caption, format, width, height, backgroundColor, backgroundAlpha, backgroundRadius, html,
                std::move(horizontalAlignment), std::move(verticalAlignment));
    return label;
}

void Label::init(const std::string& caption, const Format& format, Size width, Size height,
                 std::uint32_t backgroundColor, double backgroundAlpha, int backgroundRadius, bool html,
                 Word horizontalAlignment, Word verticalAlignment) {
    textField = createTextField(format);
    if (html) textField->setHtmlText(caption);
    else textField->setText(caption);
    textField->setSelectable(false);
    textField->setMultiline(true);
    // Must be decided before the next line fills in a missing width, otherwise every label would
    // wrap.
    textField->setWordWrap(width.has_value());
    // Text 96 wide gives a field and a box of 100.
    if (!width) width = textField->textWidth() + 4;
    textField->setWidth(*width);
    // Measured after the width is set, because wrapping at that width decides how many lines there
    // are.
    textField->setHeight(textField->textHeight());
    // A missing height takes the field's height at this point, so the call below always has a
    // height and always refits the field.
    if (!height) height = textField->height();
    centerLabelTextField(height);
    Box::init(createLabel(textField), width, height, backgroundColor, backgroundAlpha, backgroundRadius, 0,
              horizontalAlignment ? std::move(horizontalAlignment) : Word("left"),
              verticalAlignment ? std::move(verticalAlignment) : Word("middle"));
}

std::shared_ptr<platform::TextField> Label::createTextField(const Format& format) {
    auto field = platform::TextField::create();
    // A default format applies to text set afterwards, which is why init creates the field before
    // giving it a caption. Without a format the form label typography is used.
    field->setDefaultTextFormat(format ? *format : constants::Typography::getFormLabel());
    return field;
}

void Label::centerLabelTextField(Size height) {
    if (height) textField->setHeight(utils::TextUtil::calculateHeight(*textField));
}

std::shared_ptr<platform::Sprite> Label::createLabel(const std::shared_ptr<platform::TextField>& field) {
    auto sprite = platform::Sprite::create();
    sprite->addChild(field);
    return sprite;
}

// The field's width stays as it was, so a longer caption does not widen it. The return value is
// read back from the field and may differ from the argument.
std::string Label::set_caption(const std::string& caption) {
    textField->setText(caption);
    centerLabelTextField(boxHeight);
    sizeBox({}, {});
    return textField->text();
}

// The same steps as set_caption, but the text is parsed as markup and the field's markup is
// returned.
std::string Label::set_htmlCaption(const std::string& html) {
    textField->setHtmlText(html);
    centerLabelTextField(boxHeight);
    sizeBox({}, {});
    return textField->htmlText();
}

// Word wrap is fixed in init, so a label created without a width stays unwrapped even when it is
// given one here. A missing width leaves the field as it is.
void Label::resize(Size width, Size height) {
    if (width) textField->setWidth(*width);
    Box::resize(width, height);
}

} // namespace common::ui

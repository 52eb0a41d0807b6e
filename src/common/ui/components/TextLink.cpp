/*
 * Builds a link from stored settings: create() sets up the mouse behaviour and fills the fields,
 * and draw() turns them into one text field child that later label changes reuse.
 */
#include "common/ui/components/TextLink.h"

#include "constants/Typography.h"

namespace common::ui::components {

std::shared_ptr<TextLink> TextLink::create(const std::string& label, double width, double height, double padding) {
    std::shared_ptr<TextLink> link(new TextLink());
    link->init(true);
    link->setMouseChildren(false);
    link->setUseHandCursor(true);
    link->setButtonMode(true);
    // draw() reads these four fields, so they are filled first.
    link->width_ = width;
    link->height_ = height;
    link->padding_ = padding;
    link->label_ = label;
    link->draw();
    return link;
}

void TextLink::draw() {
    text_ = platform::TextField::create();
    text_->setDefaultTextFormat(getTextFormat());
    text_->setWidth(width_);
    text_->setHeight(height_);
    text_->setText(label_);
    text_->setX(padding_);
    text_->setY(0);
    text_->setSelectable(false);
    addChild(text_);
}

platform::TextFormat TextLink::getTextFormat() const {
    return constants::Typography::getTextLink();
}

std::string TextLink::set_label(const std::string& label) {
    label_ = label;
    // Needs the field made by draw(); its width and height stay as created.
    text_->setText(label);
    return label;
}

} // namespace common::ui::components

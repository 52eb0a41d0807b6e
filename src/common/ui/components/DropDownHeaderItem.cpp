/*
 * Builds the closed drop-down's face once, in init, from the size given at construction and the
 * virtual colour getters. The arrow is drawn first because the caption's width and position are
 * worked out from the arrow's width. Afterwards only the caption's text changes, through set_text.
 */
#include "common/ui/components/DropDownHeaderItem.h"

#include "utils/TextUtil.h"

namespace common::ui::components {

std::shared_ptr<DropDownHeaderItem> DropDownHeaderItem::create(double width, double height,
                                                               const platform::TextFormat& format) {
    std::shared_ptr<DropDownHeaderItem> header(new DropDownHeaderItem(width, height));
    header->init(format);
    return header;
}

void DropDownHeaderItem::init(const platform::TextFormat& format) {
    // Stored before anything else, since getTextFormat derives the caption's format from it.
    _textFormat = format;
    const auto line = getLineColor();
    _border = RoundedRectangle::create(_width - 3, _height - 3, 4, line, true, getBGColor());
    addChild(_border);
    _downIcon = platform::Shape::create();
    auto& g = _downIcon->graphics();
    g.beginFill(getIconColor(), 1);
    // A 7 × 4 arrow in one-pixel steps.
    g.drawPath({1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
               {4, 4, 4, 3, 5, 3, 5, 2, 6, 2, 6, 1, 7, 1, 7, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4});
    g.endFill();
    _downIcon->setX((_width - 3) - _downIcon->width() - 5);
    _downIcon->setY((_height - _downIcon->height()) * 0.5);
    addChild(_downIcon);
    _text = platform::TextField::create();
    _text->setDefaultTextFormat(getTextFormat());
    // A sample with a tall capital and a descender gives the field a height that suits later
    // captions; it is cleared again below.
    _text->setText("Wj");
    _text->setWidth(_width - 20 - _downIcon->width());
    _text->setHeight(utils::TextUtil::calculateHeight(*_text));
    // The width taken off above makes this 10 for any header: at 200 wide with a 7-wide arrow the
    // caption is 173 wide, spans 10 to 183, and the arrow starts at 185.
    _text->setX((_width - (_text->width() + _downIcon->width())) * 0.5);
    _text->setY(((_height - 3) - _text->height()) * 0.5);
    _text->setSelectable(false);
    _text->setMouseEnabled(false);
    _text->setText("");
    addChild(_text);
}

std::string DropDownHeaderItem::set_text(const std::string& text) {
    _text->setText(text);
    return _text->text();
}

platform::TextFormat DropDownHeaderItem::getTextFormat() const {
    // The caller's colour is overridden on a copy, so _textFormat keeps the original.
    auto format = _textFormat;
    format.color = 0x000000;
    return format;
}

} // namespace common::ui::components

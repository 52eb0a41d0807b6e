/*
 * Draws a black panel with a centred text field on it and hands the panel to Box's init() as the
 * content. The field is also kept in the read-out, so its owner can rewrite the number without
 * searching the children.
 */
#include "common/ui/components/FloatingReadOut.h"

#include "constants/Typography.h"

namespace common::ui::components {

std::shared_ptr<FloatingReadOut> FloatingReadOut::create(const std::shared_ptr<platform::DisplayObject>&,
                                                         Size width, Size height, std::uint32_t backgroundColor,
                                                         Word horizontalAlignment, Word verticalAlignment) {
    // An absent size counts as 0 for the drawing, while init() still receives the optional itself.
    const double w = width.value_or(0), h = height.value_or(0);
    auto panel = platform::Sprite::create();
    panel->graphics().beginFill(0x000000, 1);
    panel->graphics().drawRect(0, 0, w, h);
    panel->graphics().endFill();
    std::shared_ptr<FloatingReadOut> readOut(new FloatingReadOut());
    auto& field = readOut->_labelTextField = platform::TextField::create();
    platform::TextFormat format(constants::Typography::get_fontName(), 15, 0xCCCCCC, true);
    format.align = "center";
    field->setDefaultTextFormat(format);
    field->setHtmlText("100");
    field->setSelectable(false);
    field->setMultiline(false);
    field->setWordWrap(false);
    // A 2-pixel margin on every side: a 40 by 20 panel gets a 36 by 16 field.
    field->setWidth(w - 4);
    field->setHeight(h - 4);
    field->setX(2);
    field->setY(2);
    panel->addChild(field);
    readOut->init(panel, width, height, backgroundColor, 1, 0, 0, std::move(horizontalAlignment),
                  std::move(verticalAlignment));
    return readOut;
}

} // namespace common::ui::components

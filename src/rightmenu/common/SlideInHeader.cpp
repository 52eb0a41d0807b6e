/*
 * Assembles a title bar from a filled rectangle, two rules and a text field held by a layout
 * group. init builds the parts in drawing order, so the rules and the title lie above the fill.
 * set_label keeps the upper-cased text in _label and in the field together, and resize refits each
 * part to a new width.
 */
#include "rightmenu/common/SlideInHeader.h"

#include "constants/Typography.h"
#include "utils/StringUtil.h"

namespace rightmenu::common {

namespace {

constexpr std::uint32_t kDarkRule = 0x343434;
constexpr std::uint32_t kLightRule = 0x9F9F9F;

} // namespace

std::shared_ptr<SlideInHeader> SlideInHeader::create(double width, double height, std::uint32_t color, double alpha) {
    std::shared_ptr<SlideInHeader> header(new SlideInHeader(width, height));
    header->init(color, alpha);
    return header;
}

void SlideInHeader::init(std::uint32_t color, double alpha) {
    using namespace ::common::ui;
    _shape = components::RectangleShape::create(_width, _height, color, alpha);
    addChild(_shape);
    setMouseChildren(false);
    setButtonMode(true);
    _line1 = components::Line::create(_width, 0, 1, kDarkRule);
    // In a bar 30 high the dark rule sits at y 29, just inside the fill, and the light one at y
    // 30, directly under it.
    _line1->setY(_height - 1);
    addChild(_line1);
    _line2 = components::Line::create(_width, 0, 1, kLightRule);
    _line2->setY(_height);
    addChild(_line2);
    _textField = platform::TextField::create();
    const auto format = constants::Typography::getFormatSlideInHeader();
    _textField->setDefaultTextFormat(format);
    _textField->setWidth(_width);
    // A 14-point format gives a field 16 high; a format without a size counts as 0.
    _textField->setHeight(format.size.value_or(0) + 2);
    _textField->setMouseEnabled(false);
    _textField->setEmbedFonts(true);
    _textField->setSelectable(false);
    _layoutGroup = layout::LayoutGroup::create(_width, LAYOUT_HEIGHT, TEXT_PADDING);
    _layoutGroup->add(std::make_shared<layout::LayoutItem>(_textField, "left", "top"));
    _layoutGroup->invalidateLayout();
    addChild(_layoutGroup);
    set_label(std::string());
}

const std::string& SlideInHeader::set_label(const std::optional<std::string>& value) {
    if (value) {
        _label = utils::StringUtil::upperCase(*value);
        _textField->setText(_label);
    }
    return _label;
}

void SlideInHeader::resize(Size width, Size) {
    // An absent width keeps the current one, and the parts are still refitted to it.
    if (width) _width = *width;
    _shape->resize(_width, _height);
    for (const auto& [line, y] : {std::pair{_line1, _height - 1}, std::pair{_line2, _height}}) {
        // The rules are inset one pixel on each side: at width 200 they start at x 1 and are 198
        // long.
        line->resize(_width - 2, 0);
        line->setX(1);
        line->setY(y);
    }
    _textField->setWidth(_width);
    _layoutGroup->resize(_width, _height);
}

} // namespace rightmenu::common

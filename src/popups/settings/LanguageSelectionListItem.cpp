/*
 * Draws one language row from stacked layers: an invisible hit area, a hover colour, a selection
 * colour and, on top, the radio button with the name. The layers are built once in init, and state
 * changes only show or hide them. set_data has to come after init, because it writes into the
 * radio button made there.
 */
#include "popups/settings/LanguageSelectionListItem.h"

#include "common/ui/components/RadioButton.h"
#include "common/ui/components/RectangleShape.h"
#include "constants/Typography.h"
#include "platform/TextField.h"
#include "utils/TextUtil.h"

namespace popups::settings {

using common::ui::components::RadioButton;
using common::ui::components::RectangleShape;

namespace {

constexpr std::uint32_t NAME_COLOR = 0x000000;
// Invisible, but it makes the whole row take the pointer.
constexpr std::uint32_t HIT_COLOR = 0x808080;

} // namespace

std::shared_ptr<LanguageSelectionListItem> LanguageSelectionListItem::create(double width, double height) {
    std::shared_ptr<LanguageSelectionListItem> row(new LanguageSelectionListItem(width, height));
    row->init();
    return row;
}

platform::TextFormat LanguageSelectionListItem::getTextFormat(const std::optional<std::string>& code) {
    return constants::Typography::getFormatRadioButton(code, static_cast<int>(NAME_SIZE), false);
}

void LanguageSelectionListItem::init() {
    BaseListItem::init();
    _shape = RectangleShape::create(_width, _height, HIT_COLOR, 0);
    _shapeHover = RectangleShape::create(_width, _height, HOVER_COLOR);
    _shapeSelected = RectangleShape::create(_width, _height, SELECT_COLOR);
    // The order of adding is the drawing order: the selection colour lies above the hover colour,
    // and the radio button above both so that neither covers the name.
    addChild(_shape);
    addChild(_shapeHover);
    addChild(_shapeSelected);
    _languageRadioButton = RadioButton::create(_width, MARK_HEIGHT, getTextFormat(), NAME_COLOR, false, false);
    _languageRadioButton->setX(MARK_X);
    // Centres the mark vertically: a 50-pixel row with a 16-pixel mark gives (50 - 16) * 0.5 = 17.
    _languageRadioButton->setY((_shape->height() - _languageRadioButton->height()) * 0.5);
    addChild(_languageRadioButton);
    _shapeSelected->setVisible(false);
    _shapeHover->setVisible(false);
    setButtonMode(true);
}

const LanguageEntry& LanguageSelectionListItem::set_data(const LanguageEntry& entry) {
    _data = entry;
    // Text first, then font, then height: the height is measured from the field, so it is right
    // only once the field holds both. A missing label shows as a blank name.
    _languageRadioButton->set_label(_data.label.value_or(""));
    // Each name in its own language's font.
    auto format = getTextFormat(_data.code.value_or(""));
    _languageRadioButton->updateTextFormat(format);
    // Another font, another line height: centre the name again beside the mark.
    auto& name = *_languageRadioButton->_text;
    name.setHeight(utils::TextUtil::calculateHeight(name));
    // The size stays the same; the redraw is there to lay out the button again with the new text
    // height.
    _languageRadioButton->redraw(_languageRadioButton->width(), _languageRadioButton->height());
    return _data;
}

// Either change of selection also drops the hover colour, so a row just clicked shows the
// selection colour alone, and a row just deselected shows neither.
bool LanguageSelectionListItem::set_selected(bool value) {
    _shapeSelected->setVisible(value);
    _languageRadioButton->set_selected(value);
    set_hovered(false);
    return BaseListItem::set_selected(value);
}

bool LanguageSelectionListItem::set_hovered(bool value) {
    _shapeHover->setVisible(value);
    return BaseListItem::set_hovered(value);
}

void LanguageSelectionListItem::resize(Size width, Size height) {
    // The base goes first because the lines below read _width and _height. The radio button
    // follows the width only; no height is passed for it.
    BaseListItem::resize(width, height);
    for (const auto& shape : {_shape, _shapeHover, _shapeSelected}) shape->resize(_width, _height);
    _languageRadioButton->resize(_width, std::nullopt);
}

} // namespace popups::settings

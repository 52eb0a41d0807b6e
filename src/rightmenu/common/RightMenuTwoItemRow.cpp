/*
 * Splits the row's width between two containers and puts one layout item in each. The right
 * container's position depends on the width as well as its size, so a new width resizes both
 * halves and then moves the right one.
 */
#include "rightmenu/common/RightMenuTwoItemRow.h"

namespace rightmenu::common {

using ::common::ui::layout::LayoutGroup;

std::shared_ptr<RightMenuTwoItemRow> RightMenuTwoItemRow::create(double width, double height) {
    std::shared_ptr<RightMenuTwoItemRow> row(new RightMenuTwoItemRow(width, height));
    row->init();
    return row;
}

void RightMenuTwoItemRow::init() {
    _leftContainer = LayoutGroup::create(0.5 * _width, _height);
    _leftContainer->set_padding(HALF_PADDING);
    addChild(_leftContainer);
    _rightContainer = LayoutGroup::create(0.5 * _width, _height);
    _rightContainer->setX(0.5 * _width);
    _rightContainer->set_padding(HALF_PADDING);
    addChild(_rightContainer);
}

void RightMenuTwoItemRow::addItems(const std::shared_ptr<::common::ui::layout::LayoutItem>& left,
                                   const std::shared_ptr<::common::ui::layout::LayoutItem>& right) {
    // Nothing is taken out first, so a second call adds to the halves instead of replacing their
    // items.
    _leftContainer->add(left);
    _rightContainer->add(right);
    _leftContainer->invalidateLayout();
    _rightContainer->invalidateLayout();
}

void RightMenuTwoItemRow::resize(Size width, Size) {
    // The base call comes first because the halves are computed from _width: at 300 each half is
    // 150 wide and the right one starts at x 150.
    Component::resize(width, std::nullopt);
    _leftContainer->resize(0.5 * _width, _height);
    _rightContainer->resize(0.5 * _width, _height);
    _rightContainer->setX(0.5 * _width);
}

} // namespace rightmenu::common

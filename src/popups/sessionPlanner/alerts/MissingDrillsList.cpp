/*
 * Fills a scrolling list with one fixed-height row per data record and draws a thin frame on top.
 * The frame is an unfilled outline, so the rows beneath it stay visible.
 */
#include "popups/sessionPlanner/alerts/MissingDrillsList.h"

#include "popups/sessionPlanner/alerts/MissingDrillsListItem.h"

namespace popups::sessionPlanner::alerts {

std::shared_ptr<MissingDrillsList> MissingDrillsList::create(double width, double height) {
    std::shared_ptr<MissingDrillsList> list(new MissingDrillsList(width, height));
    list->init();
    return list;
}

void MissingDrillsList::init() {
    auto frame = createBox(_width, _height);
    BaseList::init();
    // Over the rows, so the frame stays visible while they scroll.
    addChild(frame);
}

std::shared_ptr<platform::Sprite> MissingDrillsList::createBox(double width, double height, std::int64_t color) {
    auto box = platform::Sprite::create();
    auto& g = box->graphics();
    // The colour is a 64-bit signed value so that -1 can mean "no fill" without taking a real
    // colour away; 0 still fills with black. The line style is set only after the fill, so the
    // filled rectangle gets no outline of its own.
    if (color != -1) {
        g.beginFill(static_cast<std::uint32_t>(color), 1);
        g.drawRect(0, 0, width, height);
        g.endFill();
    }
    g.lineStyle(1, FRAME_COLOR);
    g.moveTo(0, 0);
    g.lineTo(width, 0);
    g.lineTo(width, height);
    g.lineTo(0, height);
    g.lineTo(0, 0);
    return box;
}

// Does nothing without an array as data source. Rows are stacked by index and row height: at 50
// px, the record at index 3 starts at y = 150.
void MissingDrillsList::commitData() {
    if (!_dataSource || !_dataSource->is_array()) return;
    for (std::size_t i = 0; i < _dataSource->size(); ++i) {
        auto row = MissingDrillsListItem::create(get_actualWidth(), LIST_ITEM_HEIGHT);
        row->set_data((*_dataSource)[i]);
        row->setX(0);
        row->setY(row->height() * static_cast<double>(i));
        addItem(row);
    }
    // Comes after the loop so that the scroll container is updated with every new row in place.
    updateScrollContainer();
}

} // namespace popups::sessionPlanner::alerts

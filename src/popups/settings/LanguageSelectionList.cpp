/*
 * Turns the JSON form of the language entries into a column of rows under a thin frame, and moves
 * the highlight between them. Entries arrive through setEntries as a JSON array, commitData makes
 * one row from each element, and highlightSelectedItem keeps the selected index, the selected row
 * and the scroll position in step.
 */
#include "popups/settings/LanguageSelectionList.h"

#include "popups/settings/LanguageSelectionListItem.h"

namespace popups::settings {

std::shared_ptr<LanguageSelectionList> LanguageSelectionList::create(double width, double height) {
    std::shared_ptr<LanguageSelectionList> list(new LanguageSelectionList(width, height));
    list->init();
    return list;
}

void LanguageSelectionList::init() {
    // No fill colour is passed, so the box is an outline only and the rows below stay visible. It
    // must also ignore the mouse, since it lies over the rows and would otherwise take their
    // clicks.
    auto border = createBox(_width, _height);
    BaseList::init();
    // Above the rows, so a selected row never covers the frame.
    border->setMouseEnabled(false);
    addChild(border);
}

// The colour is a 64-bit value so that -1 can mean "no fill" without clashing with a 32-bit
// colour; 0 is a real colour and fills black.
std::shared_ptr<platform::Sprite> LanguageSelectionList::createBox(double width, double height,
                                                                   std::int64_t fillColor) {
    auto box = platform::Sprite::create();
    auto& g = box->graphics();
    if (fillColor != -1) {
        g.beginFill(static_cast<std::uint32_t>(fillColor), 1);
        g.drawRect(0, 0, width, height);
        g.endFill();
    }
    // Snapped to whole pixels: a crisp one-pixel frame.
    g.lineStyle(1, BORDER_COLOR, 1, true);
    g.moveTo(0, 0);
    g.lineTo(width, 0);
    g.lineTo(width, height);
    g.lineTo(0, height);
    g.lineTo(0, 0);
    return box;
}

// Anything but an array is ignored and adds no rows. Rows are stacked by their own height: at 50
// pixels, the first three stand at y 0, 50 and 100. The scroll container is updated last, once all
// rows are in.
void LanguageSelectionList::commitData() {
    if (!_dataSource || !_dataSource->is_array()) return;
    for (std::size_t i = 0; i < _dataSource->size(); ++i) {
        auto row = LanguageSelectionListItem::create(get_actualWidth(), LIST_ITEM_HEIGHT);
        row->set_data(languageEntryFromJson((*_dataSource)[i]));
        row->setX(0);
        row->setY(row->height() * static_cast<double>(i));
        addItem(row);
    }
    updateScrollContainer();
}

// A negative index changes nothing, while one past the end clears the selection: with three rows,
// index 5 deselects the old row and leaves _selectedItem null.
void LanguageSelectionList::highlightSelectedItem() {
    if (_selectedIndex < 0) return;
    if (_selectedItem) _selectedItem->set_selected(false);
    _selectedItem.reset();
    if (_selectedIndex >= static_cast<int>(_listItems.size())) return;
    _selectedItem = _listItems[static_cast<std::size_t>(_selectedIndex)];
    _selectedItem->set_selected(true);
    scrollToSelectedItem(_selectedItem);
}

} // namespace popups::settings

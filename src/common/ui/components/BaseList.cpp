/*
 * Keeps a list of rows with one selected, held both as an item and as an index. Mouse clicks and
 * arrow keys meet in onItemSelected: a row raises COMPLETE, and the handler moves the selection to
 * it. The arrow keys get there by moving the index first and then clicking the row in code. Rows
 * sit in a content sprite that is handed to the scroll container separately, after they have been
 * added or resized.
 */
#include "common/ui/components/BaseList.h"

#include "utils/Trace.h"

#include <algorithm>

namespace common::ui::components {

namespace {

constexpr int kUp = 38;
constexpr int kDown = 40;

} // namespace

std::shared_ptr<BaseList> BaseList::create(double width, double height) {
    std::shared_ptr<BaseList> list(new BaseList(width, height));
    list->init();
    return list;
}

void BaseList::init() {
    _scrollContainer = ScrollContainer::create(_width, _height);
    addChild(_scrollContainer);
    _content = platform::Sprite::create();
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &BaseList::onRemovedFromStage));
    focusManager = std::make_unique<keyboard::XFocusManager>(keyboard::XFocusManager::CLICK_FOCUS);
    // Needs a shared pointer to the list, so init has to run after create has wrapped the object,
    // not in the constructor.
    focusManager->addFocusReceiver(sharedAs<BaseList>());
    focusManager->addKeyDownListener([this](int key, keyboard::XFocusManager::Focus) { keyDown(key); });
}

void BaseList::keyDown(int keyCode) {
    utils::trace(utils::here("BaseList", "keyDown"), ": keyCode: ", keyCode);
    const int count = static_cast<int>(_listItems.size());
    // Stops at both ends without wrapping. With nothing selected (-1), down picks row 0 and up
    // does nothing; an empty list ignores both keys.
    if (keyCode == kDown && _selectedIndex < count - 1) {
        ++_selectedIndex;
        highlightSelectedItem();
    } else if (keyCode == kUp && _selectedIndex > 0) {
        --_selectedIndex;
        highlightSelectedItem();
    }
}

void BaseList::addItem(const std::shared_ptr<BaseListItem>& item) {
    _content->addChild(item);
    _listItems.push_back(item);
    item->addEventListener(platform::Event::COMPLETE, platform::listener(this, &BaseList::onItemSelected));
}

void BaseList::onItemSelected(platform::Event& event) {
    // The old row is cleared before the new one is marked. When both are the same row, the reverse
    // order would leave it unselected.
    if (_selectedItem) _selectedItem->set_selected(false);
    auto* row = event.currentTargetAs<BaseListItem>();
    const auto found = std::find_if(_listItems.begin(), _listItems.end(),
                                    [row](const auto& item) { return item.get() == row; });
    if (found == _listItems.end()) return;
    _selectedItem = *found;
    _selectedItem->set_selected(true);
    _selectedIndex = static_cast<int>(found - _listItems.begin());
}

// Marks the row without scrolling to it or clicking it, so no COMPLETE is raised. Passing -1
// clears the selection.
int BaseList::set_selectedIndex(int index) {
    _selectedIndex = index;
    if (index == -1) {
        if (_selectedItem) _selectedItem->set_selected(false);
        _selectedItem.reset();
    } else if (index >= 0 && index < static_cast<int>(_listItems.size())) {
        if (_selectedItem) _selectedItem->set_selected(false);
        _selectedItem = _listItems[static_cast<std::size_t>(index)];
        _selectedItem->set_selected(true);
    }
    return _selectedIndex;
}

void BaseList::highlightSelectedItem() {
    utils::trace(utils::here("BaseList", "highlightSelectedItem"), ": highlightSelectedItem: ");
    if (_selectedIndex < 0) return;
    if (_selectedItem) _selectedItem->set_selected(false);
    if (_selectedIndex >= static_cast<int>(_listItems.size())) {
        _selectedItem.reset();
        return;
    }
    _selectedItem = _listItems[static_cast<std::size_t>(_selectedIndex)];
    _selectedItem->set_selected(true);
    // Scrolls before the click, so COMPLETE listeners run with the row already scrolled to. The
    // click then comes back through onItemSelected, which settles on the same row and index.
    scrollToSelectedItem(_selectedItem);
    _selectedItem->click();
}

void BaseList::scrollToSelectedItem(const std::shared_ptr<BaseListItem>& item) {
    _scrollContainer->scrollIntoView(item.get());
}

const BaseList::DataSource& BaseList::set_dataSource(DataSource value) {
    _dataSource = std::move(value);
    // The value is stored first because commitData takes no argument and has to read it from the
    // member.
    commitData();
    return _dataSource;
}

void BaseList::resize(Size width, Size height) {
    // Goes first because the row width and the container size below are both taken from the list's
    // own size.
    Component::resize(width, height);
    for (const auto& item : _listItems) item->resize(get_actualWidth(), std::nullopt);
    _scrollContainer->resize(_width, _height);
    updateScrollContainer();
}

// Also runs when the list leaves the stage. The rows are disposed but stay in the list.
void BaseList::dispose() {
    _scrollContainer->dispose();
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &BaseList::onRemovedFromStage));
    for (const auto& item : _listItems) {
        item->dispose();
        item->removeEventListener(platform::Event::COMPLETE, platform::listener(this, &BaseList::onItemSelected));
    }
    focusManager->cleanup();
}

} // namespace common::ui::components

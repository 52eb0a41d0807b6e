/*
 * Runs the combobox with two indexes: _hoverIndex is the highlighted row, _selectedIndex the
 * committed one. Arrow keys and the searches move only the first, through set_hoverIndex, which
 * also updates the header text. A commit passes through a row's COMPLETE event into
 * itemSelectedHandler, which sets the second, raises CHANGE and closes the pop-up. The pop-up
 * lives in the host component, not in this list, so it is positioned before it is shown and taken
 * out again on closing. Once disposed, the list no longer opens.
 */
#include "common/ui/components/DropDownList.h"

#include "common/ui/Shell.h"
#include "common/ui/components/DarkDropDownHeaderItem.h"
#include "common/ui/components/DarkDropDownListItem.h"
#include "constants/Typography.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "utils/Trace.h"

#include <algorithm>

namespace common::ui::components {

namespace {

constexpr int kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;

} // namespace

std::shared_ptr<DropDownList> DropDownList::create(double width, double headerHeight, double listHeight,
                                                   std::optional<platform::TextFormat> format) {
    // init is a separate step because it calls the virtual part factories, and a base constructor
    // would not reach a subclass's overrides.
    std::shared_ptr<DropDownList> list(new DropDownList(width, headerHeight));
    list->init(listHeight, std::move(format));
    return list;
}

std::shared_ptr<DarkDropDownList> DarkDropDownList::create(double width, double headerHeight, double listHeight,
                                                           std::optional<platform::TextFormat> format) {
    std::shared_ptr<DarkDropDownList> list(new DarkDropDownList(width, headerHeight));
    list->init(listHeight, std::move(format));
    return list;
}

void DropDownList::init(double listHeight, std::optional<platform::TextFormat> format) {
    _focusManager = std::make_unique<keyboard::XFocusManager>(keyboard::XFocusManager::CLICK_FOCUS);
    // The overlay layer is the default host; set_hostComponent can replace it.
    hostComponent_ = Shell::layer(Shell::overlay);
    _textFormat = format.value_or(constants::Typography::getFormatDropDownListItemText());
    _downHeader = createDropDownHeaderItem(_width, _height);
    addChild(_downHeader);
    _downListContainer = createDropDownListContainer(_width, listHeight);
    // The pop-up starts hidden and without a parent. Its visible flag is what headerClickHandler,
    // the mouse handler and dispose test later.
    _downListContainer->setVisible(false);
    _downHeader->addEventListener(platform::MouseEvent::CLICK,
                                  platform::listener(this, &DropDownList::headerClickHandler));
    // Leaving the stage disposes the list for good: adding it back does not restore its listeners.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &DropDownList::dispose));
    _focusManager->addFocusReceiver(sharedAs<DropDownList>());
    _focusManager->addKeyDownListener(
        [this](int key, const keyboard::XFocusManager::Focus& focus) { keyDownHandler(key, focus); });
}

DropDownList::~DropDownList() {
    // A pop-up still open in the host must not outlive its list.
    if (open() && hostComponent_) hostComponent_->removeChild(_downListContainer);
}

// The virtual factories decide which classes the list is made of. commitData calls this one for
// each record, and init calls the other two once.
std::shared_ptr<DropDownListItem> DropDownList::createDropDownListItem(double width) {
    return DropDownListItem::create(width, 40, _textFormat);
}

std::shared_ptr<DropDownListContainer> DropDownList::createDropDownListContainer(double width, double height) {
    return DropDownListContainer::create(width, height);
}

std::shared_ptr<DropDownHeaderItem> DropDownList::createDropDownHeaderItem(double width, double height) {
    return DropDownHeaderItem::create(width, height, _textFormat);
}

std::shared_ptr<DropDownListItem> DarkDropDownList::createDropDownListItem(double width) {
    return DarkDropDownListItem::create(width, 40, _textFormat);
}

std::shared_ptr<DropDownListContainer> DarkDropDownList::createDropDownListContainer(double width, double height) {
    return DarkDropDownListContainer::create(width, height);
}

std::shared_ptr<DropDownHeaderItem> DarkDropDownList::createDropDownHeaderItem(double width, double height) {
    return DarkDropDownHeaderItem::create(width, height, _textFormat);
}

const nlohmann::ordered_json& DropDownList::set_dataSource(nlohmann::ordered_json records) {
    // Anything but an array, null included, counts as an empty list.
    dataSource_ = records.is_array() ? std::move(records) : nlohmann::ordered_json::array();
    commitData();
    return dataSource_;
}

// Detaches the rows from the pop-up and from this list before they are dropped, so a discarded row
// can no longer report a selection here.
void DropDownList::releaseRows() {
    for (const auto& row : _listItems) {
        if (auto* parent = row->parent()) parent->removeChild(row);
        row->dispose();
        row->removeEventListener(platform::Event::COMPLETE,
                                 platform::listener(this, &DropDownList::itemSelectedHandler));
    }
    _listItems.clear();
}

void DropDownList::commitData() {
    releaseRows();
    for (std::size_t i = 0; i < dataSource_.size(); ++i) {
        auto row = createDropDownListItem(_width - 20);
        row->set_data(dataSource_[i]);
        row->setX(5);
        // Rows are stacked from a 5-pixel margin by their own height: at a height of 40 they start
        // at 5, 45, 85.
        row->setY(5 + static_cast<double>(i) * row->height());
        _downListContainer->addItem(row);
        row->addEventListener(platform::Event::COMPLETE, platform::listener(this, &DropDownList::itemSelectedHandler));
        _listItems.push_back(row);
    }
    // With nothing committed yet, the first row is committed at once, which raises CHANGE while
    // the data is being loaded.
    if (_selectedIndex == -1 && !_listItems.empty()) set_selectedIndex(0);
    // Comes last, when the new rows are all in the container.
    _downListContainer->updateScrollContainer();
}

// Moves the highlight without committing: the header text and scroll position follow, but
// _selectedIndex stays and no event is raised. Repeating the current index does nothing.
void DropDownList::set_hoverIndex(int index) {
    if (index == _hoverIndex) return;
    utils::trace(utils::here("DropDownList", "set_hoverIndex"), ": highlightSelectedItem: ");
    _hoverIndex = index;
    // A negative index is only recorded; the highlighted row and the header text stay as they
    // were.
    if (index < 0) return;
    if (selectedItem_) selectedItem_->set_selected(false);
    // An index past the end leaves no highlighted row, and the header keeps its text.
    selectedItem_ = index < get_itemsCount() ? _listItems[static_cast<std::size_t>(index)] : nullptr;
    if (!selectedItem_) return;
    selectedItem_->set_selected(true);
    _downHeader->set_text(DropDownListItem::textOf(selectedItem_->get_data()));
    _downListContainer->scrollToSelectedItem(selectedItem_);
}

// Commits a row in code by the same path as a row's own COMPLETE event. Returns the index passed
// in, even if no such row exists and the committed index becomes -1.
int DropDownList::set_selectedIndex(int index) {
    set_hoverIndex(index);
    if (index >= 0 && index < get_itemsCount()) {
        auto row = _listItems[static_cast<std::size_t>(index)];
        // itemSelectedHandler runs from this event, updating _selectedIndex and raising CHANGE if
        // the index is new.
        row->dispatchEvent(platform::Event(platform::Event::COMPLETE));
        row->set_selected(true);
    } else {
        for (const auto& row : _listItems) row->set_selected(false);
        _downHeader->set_text("");
        // No row shown is no row selected: nothing may read a stale index (no event, as for a cleared list).
        _selectedIndex = -1;
    }
    return index;
}

void DropDownList::itemSelectedHandler(platform::Event& event) {
    auto* target = event.targetAs<DropDownListItem>();
    if (!target) return;
    utils::trace(utils::here("DropDownList", "itemSelectedHandler"), ": onItemSelected: ");
    // The previous row loses its mark only if it is a different one, so choosing the same row
    // again keeps it marked.
    if (selectedItem_ && selectedItem_.get() != target) selectedItem_->set_selected(false);
    const auto found = std::find_if(_listItems.begin(), _listItems.end(),
                                    [target](const auto& row) { return row.get() == target; });
    const int index = found == _listItems.end() ? -1 : static_cast<int>(found - _listItems.begin());
    selectedItem_ = found == _listItems.end() ? target->sharedAs<DropDownListItem>() : *found;
    _downHeader->set_text(DropDownListItem::textOf(selectedItem_->get_data()));
    // The keyboard goes on from what was chosen.
    if (index >= 0) _hoverIndex = index;
    // The index is stored before the event, so a CHANGE listener already reads the new one.
    // Choosing the committed row again raises no CHANGE but still closes the pop-up.
    if (index != _selectedIndex) {
        _selectedIndex = index;
        dispatchEvent(platform::Event(platform::Event::CHANGE));
    }
    removeDownListContainer();
}

std::shared_ptr<platform::DisplayObjectContainer> DropDownList::set_hostComponent(
    std::shared_ptr<platform::DisplayObjectContainer> host) {
    hostComponent_ = std::move(host);
    alignHostComponent();
    return hostComponent_;
}

// Places the pop-up under the header, or above it when there is too little room below. It needs a
// host on the stage, for the window height and the coordinate conversion; otherwise the position
// is left alone.
void DropDownList::alignHostComponent() {
    if (!hostComponent_ || !hostComponent_->stage()) return;
    auto* stage = hostComponent_->stage();
    const double hh = _downHeader->height();
    // The header's bottom-left corner, converted from this list's coordinates to the host's.
    auto p = hostComponent_->globalToLocal(localToGlobal({0, hh}));
    const double ph = _downListContainer->height();
    // With a header of 40, a pop-up of 210 and the header's bottom at 500 in a window of 600, 500
    // + 40 + 210 exceeds 600, so the pop-up moves to 500 - 40 - 210 = 250 and ends at 460, the
    // header's top.
    if (p.y + hh + ph > stage->stageHeight() / Shell::ratio()) p.y = p.y - hh - ph;
    if (auto* parent = _downListContainer->parent()) parent->removeChild(_downListContainer);
    _downListContainer->setX(p.x);
    _downListContainer->setY(p.y);
}

void DropDownList::headerClickHandler() {
    if (disposed_) return;
    // Aligned on each click, since the list or the window may have changed since the last opening.
    alignHostComponent();
    if (!_downListContainer->visible()) addDownListContainer();
    keyboard::XFocusManager::setCurrentInputFocus(sharedAs<DropDownList>());
}

void DropDownList::addDownListContainer() {
    if (open() || !hostComponent_ || !hostComponent_->stage()) return;
    auto* stage = hostComponent_->stage();
    // stage_ doubles as the open flag and remembers which stage holds the mouse listener, so
    // closing can remove it even if the host has changed.
    stage_ = stage->sharedAs<platform::DisplayObject>();
    hostComponent_->addChild(_downListContainer);
    _downListContainer->setVisible(true);
    // Listening on the stage catches presses anywhere in the window, which is how a press outside
    // the pop-up closes it.
    stage->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                            platform::listener(this, &DropDownList::onDownListContainerClick));
}

void DropDownList::removeDownListContainer() {
    auto stage = stage_.lock();
    // Does nothing when already closed, so CLOSE is raised once per opening and a commit in code
    // with the pop-up shut raises none.
    if (!stage) return;
    stage->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                               platform::listener(this, &DropDownList::onDownListContainerClick));
    // Cleared before CLOSE is dispatched, so a listener finds the list closed and can open it
    // again.
    stage_.reset();
    if (hostComponent_) hostComponent_->removeChild(_downListContainer);
    _downListContainer->setVisible(false);
    dispatchEvent(platform::Event(platform::Event::CLOSE));
}

void DropDownList::onDownListContainerClick(platform::MouseEvent& event) {
    if (!_downListContainer->visible()) return;
    // A press inside the pop-up is left to the rows. One outside it, or with empty bounds, closes
    // it and drops the uncommitted highlight.
    if (_downListContainer->getBounds(nullptr).isEmpty() ||
        !_downListContainer->hitTestPoint(event.stageX, event.stageY)) {
        removeDownListContainer();
        cancel();
    }
}

void DropDownList::cancel() {
    utils::trace(utils::here("DropDownList", "cancel"),
                 "Cancel from " + std::to_string(_hoverIndex) + " to " + std::to_string(_selectedIndex));
    // If row 1 is committed and the arrows have reached row 3, this highlights row 1 again and
    // puts its text back in the header.
    set_hoverIndex(_selectedIndex);
}

void DropDownList::keyDownHandler(int keyCode, const keyboard::XFocusManager::Focus& focus) {
    utils::trace(utils::here("DropDownList", "keyDownHandler"), ": keyCode: ", keyCode, focus.get() == this);
    if (keyCode == kEnter) {
        if (_hoverIndex >= 0) {
            // Commits the highlighted row; the pop-up closes through itemSelectedHandler.
            set_selectedIndex(_hoverIndex);
        } else {
            // Enter with nothing highlighted clears the display only; the committed row stays.
            for (const auto& row : _listItems) row->set_selected(false);
            _downHeader->set_text("");
        }
    } else if (keyCode == kEscape) {
        cancel();
        removeDownListContainer();
    } else if (keyCode == kUp) {
        if (_hoverIndex > 0) set_hoverIndex(_hoverIndex - 1);
    } else if (keyCode == kDown) {
        // From -1, with nothing highlighted, Down goes to row 0; on the last row or in an empty
        // list it does nothing.
        if (_hoverIndex < get_itemsCount() - 1) set_hoverIndex(_hoverIndex + 1);
    } else if ((keyCode >= 48 && keyCode <= 57) || (keyCode >= 65 && keyCode <= 90)) {
        // These ranges are the digits 0-9 and the letters A-Z, whose key codes equal their ASCII
        // characters.
        selectItemByFirstChar(std::string(1, static_cast<char>(keyCode)));
    }
}

// Searches the rows after the highlight first, then wraps to the top, so repeated presses cycle
// through the matches. With Apple, Banana, Avocado and row 0 highlighted, "A" goes to row 2 and
// the next "A" back to row 0.
void DropDownList::selectItemByFirstChar(const std::string& character) {
    if (character.empty()) return;
    const auto startsWith = [&](int i) {
        const auto text = DropDownListItem::textOf(_listItems[static_cast<std::size_t>(i)]->get_data());
        return !text.empty() && text[0] == character[0];
    };
    for (int i = _hoverIndex + 1; i < get_itemsCount(); ++i) {
        if (!startsWith(i)) continue;
        set_hoverIndex(i);
        return;
    }
    for (int i = 0; i < get_itemsCount(); ++i) {
        if (!startsWith(i)) continue;
        set_hoverIndex(i);
        return;
    }
    // No match resets the index, so the next search starts at row 0.
    set_hoverIndex(-1);
}

// Highlights the first row with exactly this text, without committing it; no match passes -1 to
// set_hoverIndex.
void DropDownList::selectItemByText(const std::string& text) {
    int found = -1;
    for (int i = 0; i < get_itemsCount() && found < 0; ++i)
        if (DropDownListItem::textOf(_listItems[static_cast<std::size_t>(i)]->get_data()) == text) found = i;
    set_hoverIndex(found);
}

void DropDownList::selectItemByData(const nlohmann::ordered_json& value) {
    int found = -1;
    for (int i = 0; i < get_itemsCount() && found < 0; ++i) {
        const auto& record = _listItems[static_cast<std::size_t>(i)]->get_data();
        // Records that are not objects or have no "data" key are passed over, so a null value
        // matches only an explicit null.
        if (record.is_object() && record.contains("data") && record["data"] == value) found = i;
    }
    set_hoverIndex(found);
}

void DropDownList::dispose() {
    // Must run while hostComponent_ is still set, because the pop-up is removed through it; an
    // open pop-up also raises CLOSE here.
    if (_downListContainer->visible()) removeDownListContainer();
    _downListContainer->dispose();
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &DropDownList::dispose));
    _downHeader->removeEventListener(platform::MouseEvent::CLICK,
                                     platform::listener(this, &DropDownList::headerClickHandler));
    for (const auto& row : _listItems) {
        row->dispose();
        row->removeEventListener(platform::Event::COMPLETE,
                                 platform::listener(this, &DropDownList::itemSelectedHandler));
    }
    _focusManager->cleanup();
    // The host may be the dialog that holds this list.
    hostComponent_ = nullptr;
    // From here on headerClickHandler ignores clicks.
    disposed_ = true;
}

} // namespace common::ui::components

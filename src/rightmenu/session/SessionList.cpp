/*
 * Keeps one row per record of a JSON array and reports a picked row by its record. Row i stands
 * for record i, and onItemSelected() relies on that order to find the record.
 */
#include "rightmenu/session/SessionList.h"

#include "platform/Trace.h"
#include "rightmenu/session/SessionListEvent.h"
#include "rightmenu/session/SessionListItem.h"

namespace rightmenu::session {

std::shared_ptr<SessionList> SessionList::create(double width, double height) {
    std::shared_ptr<SessionList> list(new SessionList(width, height));
    list->init();
    return list;
}

// Serves only as a trigger, so the data source must be set before this call.
void SessionList::loadSession(const std::shared_ptr<popups::sessionPlanner::SessionModel>&) { commitData(); }

// A null or non-array source leaves the list empty.
void SessionList::commitData() {
    for (const auto& row : _listItems) _content->removeChild(row);
    _listItems.clear();
    if (_dataSource && _dataSource->is_array()) {
        for (std::size_t i = 0; i < _dataSource->size(); ++i) {
            auto row = SessionListItem::create(get_actualWidth(), LIST_ITEM_HEIGHT);
            row->set_data((*_dataSource)[i]);
            row->setX(0);
            row->setY(row->height() * static_cast<double>(i));
            addItem(row);
        }
    }
    // Runs for an empty list too, so the scroll area also follows removed rows.
    updateScrollContainer();
}

void SessionList::onItemSelected(platform::Event& event) {
    auto* picked = event.currentTargetAs<::common::ui::components::BaseListItem>();
    for (std::size_t i = 0; i < _listItems.size(); ++i) {
        // Rows are matched by identity, so records with equal contents stay distinct.
        if (_listItems[i].get() == picked) {
            _selectedItem = _listItems[i];
            _selectedIndex = static_cast<int>(i);
        } else {
            _listItems[i]->set_selected(false);
        }
    }
    // The source can differ from the one the rows were built from; an index outside it raises no
    // event.
    if (!_dataSource || _selectedIndex < 0 || _selectedIndex >= static_cast<int>(_dataSource->size())) return;
    const auto& record = (*_dataSource)[static_cast<std::size_t>(_selectedIndex)];
    platform::trace(": " + record.dump());
    dispatchEvent(SessionListEvent(SessionListEvent::ITEM_SELECTED, record));
}

} // namespace rightmenu::session
